lumora_test(NAME qd_standard_grid_tests QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/standard_grid_cell_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/standard_grid_input_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/standard_grid_paint_tests.cpp
  LIBS qd_standard_grid lumora_test_ui)
