# The grid with a column model: ids and display positions, widths by id,
# hidden and fixed columns, set-up from a static column description.
add_library(qd_column_grid STATIC ${LUMORA_FRAGMENT_DIR}/column_grid.cpp
  ${LUMORA_FRAGMENT_DIR}/grid_menu.cpp
  ${LUMORA_FRAGMENT_DIR}/column_layout.cpp
  ${LUMORA_FRAGMENT_DIR}/grid_accessible.cpp
  ${LUMORA_FRAGMENT_DIR}/column_dialog.cpp
  ${LUMORA_FRAGMENT_DIR}/grid_export.cpp
  ${LUMORA_FRAGMENT_DIR}/replacing_file.cpp)
target_link_libraries(qd_column_grid PUBLIC qd_editors_grid qd_accessible qd_grid_dialog_parts xls_writer vcl_dialogs)
lumora_plugin_part(qd_column_grid)
