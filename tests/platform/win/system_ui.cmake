lumora_test(NAME win_system_ui_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/system_ui_tests.cpp
  LIBS win_system_ui)
