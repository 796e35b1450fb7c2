# The distinct values of report columns, kept while the model stays.
add_library(report_values_cache STATIC ${LUMORA_FRAGMENT_DIR}/values_cache.cpp)
target_link_libraries(report_values_cache PUBLIC model_report_queries report_engine)
lumora_plugin_part(report_values_cache)
