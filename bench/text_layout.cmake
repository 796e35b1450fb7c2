# Text layout of a long cell: measured and drawn as the grid does, against
# Qt's own line layout of the same text.
if(TARGET benchmark::benchmark)
  add_executable(text_layout_bench ${LUMORA_FRAGMENT_DIR}/text_layout_bench.cpp)
  target_link_libraries(text_layout_bench PRIVATE qd_drawing win_gdi Qt6::Widgets benchmark::benchmark)
  target_include_directories(text_layout_bench PRIVATE ${CMAKE_SOURCE_DIR})
endif()
