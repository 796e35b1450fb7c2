lumora_test(NAME win_gdi_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/gdi_tests.cpp ${LUMORA_FRAGMENT_DIR}/text_layout_tests.cpp
  LIBS win_gdi)
