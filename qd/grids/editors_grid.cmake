# The grid with in-cell editing through the library's edit controls; the
# controls embed an adapter that reaches the grid through an interface.
add_library(qd_editors_grid STATIC
  ${LUMORA_FRAGMENT_DIR}/editors_grid.cpp)
target_link_libraries(qd_editors_grid PUBLIC qd_standard_grid qd_edits win_message_box)
lumora_plugin_part(qd_editors_grid)
