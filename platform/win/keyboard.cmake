# Keyboard stand-in: the key-state table. No Qt.
add_library(win_keyboard STATIC ${LUMORA_FRAGMENT_DIR}/keyboard.cpp)
target_link_libraries(win_keyboard PUBLIC win_types)
lumora_plugin_part(win_keyboard)
