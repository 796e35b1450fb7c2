lumora_test(NAME gui_tests HOST QT
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/windows/window_fixture.cpp
    ${LUMORA_FRAGMENT_DIR}/gui_fixture.cpp
    ${LUMORA_FRAGMENT_DIR}/color_cells_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/gradient_editor_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/property_choose_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/form_parts_tests.cpp
  LIBS gui_gradient_editor gui_property_choose data_layer lumora_entry lumora_test_host lumora_test_ui)
