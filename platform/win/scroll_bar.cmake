# GetScrollBarInfo over the Qt scroll bars of a window.
add_library(win_scroll_bar STATIC ${LUMORA_FRAGMENT_DIR}/scroll_bar.cpp)
target_link_libraries(win_scroll_bar PUBLIC win_types win_messages Qt6::Widgets)
lumora_plugin_part(win_scroll_bar)
