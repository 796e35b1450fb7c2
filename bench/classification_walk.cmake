# Speed of walking and reporting classification references when the model
# holds many distinct references.
if(TARGET benchmark::benchmark)
  add_executable(classification_walk_bench ${LUMORA_FRAGMENT_DIR}/classification_walk_bench.cpp)
  target_link_libraries(classification_walk_bench PRIVATE teskar_host_program report_engine model_classification
                        model_objects base_layer benchmark::benchmark_main)
  set_target_properties(classification_walk_bench PROPERTIES ENABLE_EXPORTS ON)
endif()
