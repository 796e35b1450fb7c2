# The activation handed back when a modal window or a popup closes.
add_library(win_activation STATIC ${LUMORA_FRAGMENT_DIR}/activation.cpp)
target_link_libraries(win_activation PUBLIC win_types Qt6::Widgets)
lumora_plugin_part(win_activation)
