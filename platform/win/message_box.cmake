# MessageBoxW and MessageBeep on Qt widgets.
add_library(win_message_box STATIC ${LUMORA_FRAGMENT_DIR}/message_box.cpp)
target_link_libraries(win_message_box PUBLIC win_types win_activation Qt6::Widgets)
lumora_plugin_part(win_message_box)
