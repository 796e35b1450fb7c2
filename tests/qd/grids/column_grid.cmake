lumora_test(NAME qd_column_grid_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/column_grid_tests.cpp
  LIBS qd_column_grid lumora_test_ui)

lumora_test(NAME qd_column_dialog_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/column_dialog_tests.cpp
  LIBS qd_column_grid lumora_test_ui)
