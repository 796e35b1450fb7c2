lumora_test(NAME win_message_box_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/message_box_tests.cpp
  LIBS win_message_box QT)
