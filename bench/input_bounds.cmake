# The readers of outside input on hostile inputs: workbook reader, XML DOM
# and search masks, each growing linearly (or bounded) with the input.
if(TARGET benchmark::benchmark)
  add_executable(input_bounds_bench ${LUMORA_FRAGMENT_DIR}/input_bounds_bench.cpp)
  target_link_libraries(input_bounds_bench PRIVATE xls_reader xmldom model_masks lumora_test_xlsx benchmark::benchmark_main)
  target_include_directories(input_bounds_bench PRIVATE ${CMAKE_SOURCE_DIR})
endif()
