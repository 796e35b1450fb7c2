# The current user's registry as files under the configuration folder (no Qt).
add_library(vcl_registry STATIC ${LUMORA_FRAGMENT_DIR}/registry.cpp)
target_link_libraries(vcl_registry PUBLIC vcl_core)
lumora_plugin_part(vcl_registry)
