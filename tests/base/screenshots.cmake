lumora_test(NAME base_screenshots_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/screenshots_tests.cpp
  LIBS base_layer lumora_test_host)
