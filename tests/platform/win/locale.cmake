lumora_test(NAME win_locale_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/locale_test.cpp
  LIBS win_locale)
