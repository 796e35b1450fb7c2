# Controls of the control library: dialog base, panels, buttons, splitter,
# the message box and the insert/overwrite mode shared by the edits.
add_library(qd_controls STATIC
  ${LUMORA_FRAGMENT_DIR}/size_form.cpp
  ${LUMORA_FRAGMENT_DIR}/insert_mode.cpp
  ${LUMORA_FRAGMENT_DIR}/panel.cpp
  ${LUMORA_FRAGMENT_DIR}/caption_panel.cpp
  ${LUMORA_FRAGMENT_DIR}/custom_button.cpp
  ${LUMORA_FRAGMENT_DIR}/button.cpp
  ${LUMORA_FRAGMENT_DIR}/splitter.cpp
  ${LUMORA_FRAGMENT_DIR}/message_dialog.cpp)
target_link_libraries(qd_controls PUBLIC qd_drawing qd_accessible vcl_controls win_system_ui)
lumora_plugin_part(qd_controls)
