# The tree grid: a forest of nodes shown as rows, with the tree column's
# indentation, connector lines and expand/collapse signs.
add_library(qd_tree_grid STATIC ${LUMORA_FRAGMENT_DIR}/tree_grid.cpp)
target_link_libraries(qd_tree_grid PUBLIC qd_common_grid)
lumora_plugin_part(qd_tree_grid)
