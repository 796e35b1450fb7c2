lumora_test(NAME vcl_core_test
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/classes_test.cpp
    ${LUMORA_FRAGMENT_DIR}/published_test.cpp
    ${LUMORA_FRAGMENT_DIR}/sysutils_test.cpp
  LIBS vcl_core lumora_test_temp)
