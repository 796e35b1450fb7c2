lumora_test(NAME plugin_string_pool_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/string_pool_tests.cpp
  LIBS plugin_string_pool)
