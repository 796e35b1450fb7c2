# The visual half of the VCL stand-in: graphics, controls, forms, menus,
# actions, application and screen, on Qt 6 Widgets.
add_library(vcl_ui STATIC
  ${LUMORA_FRAGMENT_DIR}/graphics_objects.cpp
  ${LUMORA_FRAGMENT_DIR}/canvas.cpp
  ${LUMORA_FRAGMENT_DIR}/bitmap.cpp
  ${LUMORA_FRAGMENT_DIR}/pngimage.cpp
  ${LUMORA_FRAGMENT_DIR}/imglist.cpp
  ${LUMORA_FRAGMENT_DIR}/control.cpp
  ${LUMORA_FRAGMENT_DIR}/win_control.cpp
  ${LUMORA_FRAGMENT_DIR}/custom_control.cpp
  ${LUMORA_FRAGMENT_DIR}/control_widget.cpp
  ${LUMORA_FRAGMENT_DIR}/key_codes.cpp
  ${LUMORA_FRAGMENT_DIR}/form.cpp
  ${LUMORA_FRAGMENT_DIR}/application.cpp
  ${LUMORA_FRAGMENT_DIR}/actions.cpp
  ${LUMORA_FRAGMENT_DIR}/menus.cpp
  ${LUMORA_FRAGMENT_DIR}/timer.cpp
  ${LUMORA_FRAGMENT_DIR}/clipbrd.cpp)
target_link_libraries(vcl_ui PUBLIC vcl_core win_activation win_gdi win_messages win_keyboard win_keyboard_layout Qt6::Widgets)
lumora_plugin_part(vcl_ui)
