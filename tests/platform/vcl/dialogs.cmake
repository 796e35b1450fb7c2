lumora_test(NAME vcl_dialogs_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/dialogs_tests.cpp
  LIBS vcl_dialogs QT)
