# The root of the plugin object: its id, folders and translated texts.
add_library(plugin_base STATIC ${LUMORA_FRAGMENT_DIR}/plugin_base.cpp)
target_link_libraries(plugin_base PUBLIC lumora_host_api win_module plugin_string_pool)
lumora_plugin_part(plugin_base)
