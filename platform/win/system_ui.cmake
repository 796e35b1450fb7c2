# Stock icons, user-interface parameters and accessibility events of the system.
add_library(win_system_ui STATIC ${LUMORA_FRAGMENT_DIR}/system_ui.cpp)
target_link_libraries(win_system_ui PUBLIC win_gdi win_accessibility Qt6::Gui)
lumora_plugin_part(win_system_ui)
