lumora_test(NAME plugin_settings_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/settings_tests.cpp
  LIBS plugin_settings plugin_helpers lumora_entry lumora_test_host)
