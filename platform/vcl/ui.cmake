# The visual half of the VCL stand-in: graphics, controls, forms, menus,
# actions, application and screen, on Qt 6 Widgets.
add_library(vcl_ui STATIC
  ${LUMORA_FRAGMENT_DIR}/graphics_objects.cpp
  ${LUMORA_FRAGMENT_DIR}/canvas.cpp
  ${LUMORA_FRAGMENT_DIR}/bitmap.cpp
  ${LUMORA_FRAGMENT_DIR}/pngimage.cpp
  ${LUMORA_FRAGMENT_DIR}/imglist.cpp)
target_link_libraries(vcl_ui PUBLIC win_gdi win_messages Qt6::Widgets)
lumora_plugin_part(vcl_ui)
