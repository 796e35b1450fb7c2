lumora_test(NAME dx_color_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/color_standin_tests.cpp
  LIBS dx_color lumora_test_ui)
