# The painting of colour swatches and gradient bars, and the colour picker.
add_library(gui_color_cells STATIC ${LUMORA_FRAGMENT_DIR}/color_cells.cpp)
target_link_libraries(gui_color_cells PUBLIC model_rules qd_drawing dx_color)
lumora_plugin_part(gui_color_cells)
