# The report engine: definition, columns, building, cell values, grouping.
add_library(report_engine STATIC
  ${LUMORA_FRAGMENT_DIR}/column.cpp
  ${LUMORA_FRAGMENT_DIR}/exporter.cpp
  ${LUMORA_FRAGMENT_DIR}/report_build.cpp
  ${LUMORA_FRAGMENT_DIR}/report_cells.cpp
  ${LUMORA_FRAGMENT_DIR}/row_grouping.cpp)
target_link_libraries(report_engine PUBLIC report_sheet model_report_queries model_objects model_classification model_color_tree model_rules base_layer)
lumora_plugin_part(report_engine)
