# Shell stand-ins: special folders, opening documents, user name. No Qt.
add_library(win_shell STATIC ${LUMORA_FRAGMENT_DIR}/shell.cpp)
target_link_libraries(win_shell PUBLIC win_types win_module)
lumora_plugin_part(win_shell)
