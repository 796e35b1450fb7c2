lumora_test(NAME win_keyboard_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/keyboard_tests.cpp
  LIBS win_keyboard)
