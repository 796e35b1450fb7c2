# Window messages, timers and window calls on Qt widgets.
add_library(win_messages STATIC
  ${LUMORA_FRAGMENT_DIR}/messages.cpp)
target_link_libraries(win_messages PUBLIC win_types Qt6::Widgets)
lumora_plugin_part(win_messages)
