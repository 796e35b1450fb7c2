# Standard controls on native Qt widgets, and the platform grid's window.
add_library(vcl_controls STATIC
  ${LUMORA_FRAGMENT_DIR}/native_bridge.cpp
  ${LUMORA_FRAGMENT_DIR}/owner_draw.cpp
  ${LUMORA_FRAGMENT_DIR}/stdctrls.cpp
  ${LUMORA_FRAGMENT_DIR}/stdctrls_edit.cpp
  ${LUMORA_FRAGMENT_DIR}/stdctrls_lists.cpp
  ${LUMORA_FRAGMENT_DIR}/extctrls.cpp
  ${LUMORA_FRAGMENT_DIR}/buttons.cpp
  ${LUMORA_FRAGMENT_DIR}/comctrls.cpp
  ${LUMORA_FRAGMENT_DIR}/hint_window.cpp
  ${LUMORA_FRAGMENT_DIR}/grids.cpp)
target_link_libraries(vcl_controls PUBLIC vcl_ui vcl_grid_model win_scroll_bar Qt6::Widgets)
lumora_plugin_part(vcl_controls)
