# Panels and tool buttons the grid family's dialogs are built from.
add_library(qd_grid_dialog_parts STATIC ${LUMORA_FRAGMENT_DIR}/dialog_parts.cpp)
target_link_libraries(qd_grid_dialog_parts PUBLIC qd_controls)
lumora_plugin_part(qd_grid_dialog_parts)
