# Classic frame-control faces (DrawFrameControl) on the GDI stand-in.
add_library(win_frame_control STATIC
  ${LUMORA_FRAGMENT_DIR}/frame_control.cpp)
target_link_libraries(win_frame_control PUBLIC win_gdi)
lumora_plugin_part(win_frame_control)
