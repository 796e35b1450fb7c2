# The object data panel of the plugin's tab sheet and the manual attribution
# dialog over the database.
add_library(gui_data_forms STATIC
  ${LUMORA_FRAGMENT_DIR}/form_properties.cpp
  ${LUMORA_FRAGMENT_DIR}/form_manual_add.cpp)
target_link_libraries(gui_data_forms PUBLIC gui_form_parts windows_layer data_layer qd_tree_grid qd_controls vcl_controls)
lumora_plugin_part(gui_data_forms)
