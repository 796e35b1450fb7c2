# Helpers of the plugin's interface. The shell and user-name helpers ask only
# the system; the question and title helpers need the plugin base.
add_library(plugin_helpers STATIC ${LUMORA_FRAGMENT_DIR}/system_helpers.cpp)
target_link_libraries(plugin_helpers PUBLIC win_shell)
lumora_plugin_part(plugin_helpers)

add_library(plugin_questions STATIC ${LUMORA_FRAGMENT_DIR}/interface_helpers.cpp)
target_link_libraries(plugin_questions PUBLIC plugin_base win_message_box teskar_abi)
lumora_plugin_part(plugin_questions)
