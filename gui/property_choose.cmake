# The property chooser dialog.
add_library(gui_property_choose STATIC ${LUMORA_FRAGMENT_DIR}/property_choose.cpp)
target_link_libraries(gui_property_choose PUBLIC gui_form_parts model_masks windows_layer data_layer
  report_engine qd_tree_grid)
lumora_plugin_part(gui_property_choose)
