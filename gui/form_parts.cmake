# Builders of panels, action buttons and actions that the dialogs share.
add_library(gui_form_parts STATIC ${LUMORA_FRAGMENT_DIR}/form_parts.cpp)
target_link_libraries(gui_form_parts PUBLIC qd_controls vcl_ui)
lumora_plugin_part(gui_form_parts)
