# The keyboard layout: scan codes and typed characters. No Qt.
add_library(win_keyboard_layout STATIC ${LUMORA_FRAGMENT_DIR}/keyboard_layout.cpp)
target_link_libraries(win_keyboard_layout PUBLIC win_keyboard)
lumora_plugin_part(win_keyboard_layout)
