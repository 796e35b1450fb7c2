lumora_test(NAME qd_common_grid_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/common_grid_tests.cpp
  LIBS qd_common_grid lumora_test_ui)
