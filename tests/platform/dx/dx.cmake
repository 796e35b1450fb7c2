lumora_test(NAME dx_standin_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/dx_tests.cpp
  LIBS dx_standin vcl_controls lumora_test_ui)
