lumora_test(NAME plugin_screenshots_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/screenshots_tests.cpp
  LIBS plugin_screenshots lumora_test_host)
