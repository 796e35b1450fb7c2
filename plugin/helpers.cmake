# Helpers of the plugin's interface: shell open, questions, title, user name.
add_library(plugin_helpers STATIC ${LUMORA_FRAGMENT_DIR}/interface_helpers.cpp ${LUMORA_FRAGMENT_DIR}/system_helpers.cpp)
target_link_libraries(plugin_helpers PUBLIC win_shell win_message_box)
lumora_plugin_part(plugin_helpers)
