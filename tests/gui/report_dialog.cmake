lumora_test(NAME gui_report_units_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/column_units_tests.cpp ${LUMORA_FRAGMENT_DIR}/report_row_sort_tests.cpp
  LIBS gui_report)

add_library(lumora_test_report_dialog STATIC
  ${CMAKE_SOURCE_DIR}/tests/windows/window_fixture.cpp
  ${LUMORA_FRAGMENT_DIR}/gui_fixture.cpp
  ${LUMORA_FRAGMENT_DIR}/report_fixture.cpp)
target_link_libraries(lumora_test_report_dialog PUBLIC gui_report data_layer windows_layer lumora_entry
  lumora_test_host lumora_test_ui lumora_test_source_tree GTest::gtest)

lumora_test(NAME gui_report_dialog_tests HOST QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/report_dialog_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/columns_page_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/preview_page_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/preview_buttons_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/preview_option_boxes_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/property_choose_sample_tests.cpp
  LIBS lumora_test_report_dialog)

# The report road through the host window and the real plugin library.
lumora_test(NAME gui_report_road_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/report_road_tests.cpp
  LIBS lumora_test_readback Qt6::Gui)
target_compile_definitions(gui_report_road_tests PRIVATE
  LUMORA_TESKAR_PATH="$<TARGET_FILE:teskar>"
  LUMORA_PLUGIN_PATH="$<TARGET_FILE:lumora>"
  LUMORA_SAMPLES="${CMAKE_SOURCE_DIR}/samples"
  LUMORA_ROAD_SCRIPT="${LUMORA_FRAGMENT_DIR}/report_road.teskar"
  LUMORA_SAVE_CANCEL_SCRIPT="${LUMORA_FRAGMENT_DIR}/report_save_cancel.teskar")
add_dependencies(gui_report_road_tests teskar lumora)
