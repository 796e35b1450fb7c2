lumora_test(NAME host_api_unbound_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/host_api_unbound_tests.cpp
  LIBS base_layer)
