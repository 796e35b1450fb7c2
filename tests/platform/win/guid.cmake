lumora_test(NAME win_guid_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/guid_test.cpp
  LIBS win_guid)
