# The flat GDI+ calls of the colour painting, on Qt painting through the
# device contexts of the GDI stand-in.
add_library(win_gdiplus STATIC ${LUMORA_FRAGMENT_DIR}/gdiplus.cpp)
target_link_libraries(win_gdiplus PUBLIC win_gdi)
lumora_plugin_part(win_gdiplus)
