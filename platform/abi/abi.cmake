# The host plugin interface, shared by host and plugin (header only).
add_library(teskar_abi INTERFACE)
target_link_libraries(teskar_abi INTERFACE win_types)
