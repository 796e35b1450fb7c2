# Edit controls of the control library: line, number, multi-line and combo
# edits, list box and date picker.
add_library(qd_edits STATIC
  ${LUMORA_FRAGMENT_DIR}/edit_behaviour.cpp
  ${LUMORA_FRAGMENT_DIR}/edit_button.cpp
  ${LUMORA_FRAGMENT_DIR}/standard_edit.cpp
  ${LUMORA_FRAGMENT_DIR}/number_edit.cpp
  ${LUMORA_FRAGMENT_DIR}/multi_edit.cpp
  ${LUMORA_FRAGMENT_DIR}/list_box.cpp
  ${LUMORA_FRAGMENT_DIR}/date_picker.cpp
  ${LUMORA_FRAGMENT_DIR}/combo.cpp
  ${LUMORA_FRAGMENT_DIR}/combo_edit.cpp
  ${LUMORA_FRAGMENT_DIR}/group_box.cpp
  ${LUMORA_FRAGMENT_DIR}/sum_panel.cpp
  ${LUMORA_FRAGMENT_DIR}/browse.cpp
  ${LUMORA_FRAGMENT_DIR}/grid_capability.cpp)
target_link_libraries(qd_edits PUBLIC qd_controls qd_drawing qd_foundation vcl_controls win_frame_control win_message_box)
lumora_plugin_part(qd_edits)
