# Speed of the object queries, rule tests and colour walk over the in-process host.
if(TARGET benchmark::benchmark)
  add_executable(model_objects_bench ${LUMORA_FRAGMENT_DIR}/model_objects_bench.cpp)
  target_link_libraries(model_objects_bench PRIVATE teskar_host_program model_color_tree model_objects
                        model_classification model_rules base_layer benchmark::benchmark_main)
  set_target_properties(model_objects_bench PROPERTIES ENABLE_EXPORTS ON)
endif()
