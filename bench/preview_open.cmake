# Opening and rebuilding the report preview on generated models against the
# bare build in the same run, alternating, with medians.
add_executable(preview_open_bench ${LUMORA_FRAGMENT_DIR}/preview_open_bench.cpp)
target_link_libraries(preview_open_bench PRIVATE teskar_host_program gui_report data_layer lumora_test_ui)
target_include_directories(preview_open_bench PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(preview_open_bench PROPERTIES ENABLE_EXPORTS ON)
