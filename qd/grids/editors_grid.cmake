# The grid with in-cell editing through the library's edit controls, and the
# adapter those controls embed to serve as its editors.
add_library(qd_editors_grid STATIC
  ${LUMORA_FRAGMENT_DIR}/grid_capability.cpp
  ${LUMORA_FRAGMENT_DIR}/editors_grid.cpp)
target_link_libraries(qd_editors_grid PUBLIC qd_standard_grid qd_edits win_message_box)
# The library edits embed the adapter, so they need this library in turn.
target_link_libraries(qd_edits PUBLIC qd_editors_grid)
lumora_plugin_part(qd_editors_grid)
