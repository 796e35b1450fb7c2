lumora_test(NAME qd_editors_grid_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/editors_grid_tests.cpp
  LIBS qd_editors_grid lumora_test_ui)
