# The library's colour parts: the colour dialog, the alpha bitmap's hatch
# and the GDI+ paint canvas.
add_library(dx_color STATIC
  ${LUMORA_FRAGMENT_DIR}/color_dialog.cpp
  ${LUMORA_FRAGMENT_DIR}/alpha_bitmap.cpp
  ${LUMORA_FRAGMENT_DIR}/gp_paint_canvas.cpp)
target_link_libraries(dx_color PUBLIC vcl_ui vcl_dialogs win_gdiplus)
lumora_plugin_part(dx_color)
