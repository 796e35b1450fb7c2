# Binding of the host interface and the wrappers of the host functions.
add_library(lumora_host_api STATIC ${LUMORA_FRAGMENT_DIR}/host_api.cpp)
target_link_libraries(lumora_host_api PUBLIC teskar_abi win_module)
lumora_plugin_part(lumora_host_api)
