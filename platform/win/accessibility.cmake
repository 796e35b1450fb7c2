# Active Accessibility: accessible-object interfaces, the standard object of
# a window, WM_GETOBJECT hand-over, win events and their hooks, and the
# bridge that lets Qt's accessibility read them.
add_library(win_accessibility STATIC
  ${LUMORA_FRAGMENT_DIR}/accessibility.cpp
  ${LUMORA_FRAGMENT_DIR}/accessibility_std.cpp
  ${LUMORA_FRAGMENT_DIR}/accessibility_qt.cpp)
target_link_libraries(win_accessibility PUBLIC win_guid win_messages win_scroll_bar Qt6::Widgets)
lumora_plugin_part(win_accessibility)
