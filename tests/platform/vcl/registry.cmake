lumora_test(NAME vcl_registry_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/registry_tests.cpp
  LIBS vcl_registry)
