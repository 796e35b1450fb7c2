# Speed of the host stand-in's selection and queued answers at large counts.
if(TARGET benchmark::benchmark)
  add_executable(host_selection_bench ${LUMORA_FRAGMENT_DIR}/host_selection_bench.cpp)
  target_link_libraries(host_selection_bench PRIVATE teskar_host benchmark::benchmark_main)
endif()
