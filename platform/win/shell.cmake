# Shell stand-ins (special folders, opening documents, user name) and the
# conversion of wide texts to native file names. No Qt.
add_library(win_shell STATIC
  ${LUMORA_FRAGMENT_DIR}/native_text.cpp
  ${LUMORA_FRAGMENT_DIR}/shell.cpp)
target_link_libraries(win_shell PUBLIC win_types)
lumora_plugin_part(win_shell)
