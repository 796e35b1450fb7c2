lumora_test(NAME plugin_settings_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/settings_tests.cpp
  LIBS plugin_settings plugin_helpers plugin_questions lumora_entry lumora_test_host lumora_test_child)
