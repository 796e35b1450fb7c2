# File dialogs on Qt: Win32 filters, overwrite prompt, an extra check box.
add_library(vcl_dialogs STATIC ${LUMORA_FRAGMENT_DIR}/dialogs.cpp)
target_link_libraries(vcl_dialogs PUBLIC vcl_core win_activation win_message_box Qt6::Widgets)
lumora_plugin_part(vcl_dialogs)
