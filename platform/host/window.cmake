# The host's window on Qt: ribbon, model view, tab sheets, measure tool,
# dialogs, and the script commands that drive windows.
add_library(teskar_window STATIC
  ${LUMORA_FRAGMENT_DIR}/main_window.cpp
  ${LUMORA_FRAGMENT_DIR}/measure_panel.cpp
  ${LUMORA_FRAGMENT_DIR}/modal_driver.cpp
  ${LUMORA_FRAGMENT_DIR}/model_view.cpp
  ${LUMORA_FRAGMENT_DIR}/ribbon_bar.cpp
  ${LUMORA_FRAGMENT_DIR}/themes.cpp
  ${LUMORA_FRAGMENT_DIR}/user_input.cpp
  ${LUMORA_FRAGMENT_DIR}/window_script.cpp)
target_link_libraries(teskar_window PUBLIC teskar_host win_activation Qt6::Widgets)
