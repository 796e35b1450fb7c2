# The settings component of the plugin and its loading.
add_library(plugin_settings STATIC ${LUMORA_FRAGMENT_DIR}/settings.cpp)
target_link_libraries(plugin_settings PUBLIC qd_config plugin_string_pool report_engine plugin_base lumora_host_api)
lumora_plugin_part(plugin_settings)
