# The grid with the shared default fonts, text elements and hint window,
# row objects, header-click sorting and the recounting redraw.
add_library(qd_common_grid STATIC ${LUMORA_FRAGMENT_DIR}/common_grid.cpp)
target_link_libraries(qd_common_grid PUBLIC qd_column_grid)
lumora_plugin_part(qd_common_grid)
