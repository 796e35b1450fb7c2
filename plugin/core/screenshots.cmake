# Pictures of the model view taken through the host.
add_library(plugin_screenshots STATIC ${LUMORA_FRAGMENT_DIR}/screenshots.cpp)
target_link_libraries(plugin_screenshots PUBLIC lumora_host_api vcl_ui)
lumora_plugin_part(plugin_screenshots)
