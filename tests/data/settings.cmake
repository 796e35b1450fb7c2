lumora_test(NAME data_settings_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/settings_tests.cpp
  LIBS data_layer base_layer lumora_entry lumora_test_host lumora_test_child)
