# The report workbook writer with its model views.
add_library(report_excel STATIC ${LUMORA_FRAGMENT_DIR}/excel_writer.cpp)
target_link_libraries(report_excel PUBLIC report_engine xls_writer xls_picture base_layer)
lumora_plugin_part(report_excel)
