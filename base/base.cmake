# The lowest floor of the plugin: the binding of the host interface and the
# wrappers of the host functions, the plugin base with its id, folders and
# translated texts, the interning string pool, pictures of the model view,
# and the question, shell and user-name helpers.
add_library(base_layer STATIC
  ${LUMORA_FRAGMENT_DIR}/host_api.cpp
  ${LUMORA_FRAGMENT_DIR}/plugin_base.cpp
  ${LUMORA_FRAGMENT_DIR}/string_pool.cpp
  ${LUMORA_FRAGMENT_DIR}/screenshots.cpp
  ${LUMORA_FRAGMENT_DIR}/system_helpers.cpp
  ${LUMORA_FRAGMENT_DIR}/interface_helpers.cpp)
target_link_libraries(base_layer PUBLIC teskar_abi win_module win_shell win_message_box qd_foundation PRIVATE vcl_ui)
lumora_plugin_part(base_layer)
