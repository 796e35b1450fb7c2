lumora_test(NAME base_string_pool_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/string_pool_tests.cpp
  LIBS base_layer)
