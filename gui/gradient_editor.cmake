# The gradient editor dialog of a report column.
add_library(gui_gradient_editor STATIC ${LUMORA_FRAGMENT_DIR}/gradient_editor.cpp)
target_link_libraries(gui_gradient_editor PUBLIC gui_form_parts gui_color_cells windows_layer data_layer report_engine
  model_objects qd_edits qd_tree_grid)
lumora_plugin_part(gui_gradient_editor)
