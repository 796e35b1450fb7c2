lumora_test(NAME qd_tree_grid_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/tree_grid_tests.cpp
  LIBS qd_tree_grid lumora_test_ui)
lumora_test(NAME qd_grid_accessible_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/grid_accessible_tests.cpp
  LIBS qd_tree_grid lumora_test_ui)
lumora_test(NAME qd_grid_export_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/grid_export_tests.cpp
  LIBS qd_tree_grid lumora_test_ui lumora_test_readback win_shell)
