# The owner-data grid at the root of the grid family, with the walks over
# its marked rows.
add_library(qd_standard_grid STATIC
  ${LUMORA_FRAGMENT_DIR}/standard_grid.cpp
  ${LUMORA_FRAGMENT_DIR}/standard_grid_input.cpp
  ${LUMORA_FRAGMENT_DIR}/standard_grid_paint.cpp
  ${LUMORA_FRAGMENT_DIR}/standard_grid_sizing.cpp
  ${LUMORA_FRAGMENT_DIR}/grid_iterator.cpp)
target_link_libraries(qd_standard_grid PUBLIC qd_drawing qd_foundation vcl_controls win_accessibility)
lumora_plugin_part(qd_standard_grid)
