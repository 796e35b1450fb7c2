# The report dialog with its Columns and Preview pages.
add_library(gui_report STATIC
  ${LUMORA_FRAGMENT_DIR}/action_links.cpp
  ${LUMORA_FRAGMENT_DIR}/pictures.cpp
  ${LUMORA_FRAGMENT_DIR}/column_units.cpp
  ${LUMORA_FRAGMENT_DIR}/column_choosers.cpp
  ${LUMORA_FRAGMENT_DIR}/report_row_sort.cpp
  ${LUMORA_FRAGMENT_DIR}/columns_page.cpp
  ${LUMORA_FRAGMENT_DIR}/preview_page.cpp
  ${LUMORA_FRAGMENT_DIR}/preview_options.cpp
  ${LUMORA_FRAGMENT_DIR}/preview_save.cpp
  ${LUMORA_FRAGMENT_DIR}/preview_model.cpp
  ${LUMORA_FRAGMENT_DIR}/report_dialog.cpp)
target_link_libraries(gui_report PUBLIC windows_layer data_layer report_engine report_excel report_values_cache
  model_objects model_color_tree base_layer vcl_dialogs gui_property_choose gui_gradient_editor gui_color_cells gui_form_parts dx_standin qd_tree_grid qd_controls)
lumora_plugin_part(gui_report)
