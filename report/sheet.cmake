# The in-memory report sheet: values, cells, rows.
add_library(report_sheet STATIC
  ${LUMORA_FRAGMENT_DIR}/xls_value.cpp
  ${LUMORA_FRAGMENT_DIR}/xls_row.cpp
  ${LUMORA_FRAGMENT_DIR}/xls_sheet.cpp)
target_link_libraries(report_sheet PUBLIC qd_foundation vcl_core win_locale)
lumora_plugin_part(report_sheet)
