# GDI drawing calls and the system colour palette, on Qt painting.
add_library(win_gdi STATIC
  ${LUMORA_FRAGMENT_DIR}/gdi_objects.cpp
  ${LUMORA_FRAGMENT_DIR}/device_context.cpp
  ${LUMORA_FRAGMENT_DIR}/gdi_draw.cpp
  ${LUMORA_FRAGMENT_DIR}/gdi_text.cpp
  ${LUMORA_FRAGMENT_DIR}/text_layout.cpp)
target_link_libraries(win_gdi PUBLIC win_types Qt6::Gui)
lumora_plugin_part(win_gdi)
