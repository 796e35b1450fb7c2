# Speed of the string pool and of the intrusive tree.
if(TARGET benchmark::benchmark)
  add_executable(qd_foundation_bench ${LUMORA_FRAGMENT_DIR}/qd_foundation_bench.cpp)
  target_link_libraries(qd_foundation_bench PRIVATE base_layer qd_foundation benchmark::benchmark_main)
endif()
