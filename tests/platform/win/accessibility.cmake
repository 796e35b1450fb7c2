lumora_test(NAME win_accessibility_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/accessibility_tests.cpp
  LIBS win_accessibility)
