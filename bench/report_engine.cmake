# Speed of building reports over generated models.
if(TARGET benchmark::benchmark)
  add_executable(report_build_bench ${LUMORA_FRAGMENT_DIR}/report_build_bench.cpp)
  target_link_libraries(report_build_bench PRIVATE teskar_host_program report_engine benchmark::benchmark_main)
  set_target_properties(report_build_bench PROPERTIES ENABLE_EXPORTS ON)
endif()
