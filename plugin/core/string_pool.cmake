# The interning store of derived texts and the application-data folders.
add_library(plugin_string_pool STATIC ${LUMORA_FRAGMENT_DIR}/string_pool.cpp)
target_link_libraries(plugin_string_pool PUBLIC qd_foundation win_shell)
lumora_plugin_part(plugin_string_pool)
