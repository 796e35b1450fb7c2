# Model queries that serve the report: scope lists, texts, colouring by a
# column and the distinct values of columns.
add_library(model_report_queries STATIC
  ${LUMORA_FRAGMENT_DIR}/scope_objects.cpp
  ${LUMORA_FRAGMENT_DIR}/object_report_texts.cpp
  ${LUMORA_FRAGMENT_DIR}/object_coloring.cpp
  ${LUMORA_FRAGMENT_DIR}/object_values.cpp
  ${LUMORA_FRAGMENT_DIR}/object_value_fills.cpp)
target_link_libraries(model_report_queries PUBLIC model_objects model_classification base_layer)
lumora_plugin_part(model_report_queries)

