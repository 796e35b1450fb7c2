lumora_test(NAME win_module_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/module_tests.cpp
  LIBS win_module lumora_test_host HOST)
