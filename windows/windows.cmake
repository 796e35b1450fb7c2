# The window layer of the plugin: window and dialog bases with host colours,
# translated texts and stored placements; the localiser, the design, and the
# plugin bases that set them up at load.
add_library(windows_layer STATIC
  ${LUMORA_FRAGMENT_DIR}/localize_text.cpp
  ${LUMORA_FRAGMENT_DIR}/frame.cpp
  ${LUMORA_FRAGMENT_DIR}/window.cpp
  ${LUMORA_FRAGMENT_DIR}/dialog.cpp
  ${LUMORA_FRAGMENT_DIR}/qd_window.cpp
  ${LUMORA_FRAGMENT_DIR}/localizer.cpp
  ${LUMORA_FRAGMENT_DIR}/update_design.cpp
  ${LUMORA_FRAGMENT_DIR}/vcl_plugin_base.cpp
  ${LUMORA_FRAGMENT_DIR}/qd_plugin_base.cpp
  ${LUMORA_FRAGMENT_DIR}/plugin_services.cpp)
target_link_libraries(windows_layer PUBLIC base_layer dx_standin vcl_controls qd_form_placement qd_config qd_foundation qd_controls qd_standard_grid qd_column_grid qd_tree_grid)
lumora_plugin_part(windows_layer)
