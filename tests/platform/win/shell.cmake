lumora_test(NAME win_shell_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/shell_tests.cpp
  LIBS win_shell)
