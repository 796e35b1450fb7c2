lumora_test(NAME vcl_ui_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/controls_tests.cpp ${LUMORA_FRAGMENT_DIR}/window_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/graphics_tests.cpp ${LUMORA_FRAGMENT_DIR}/owner_drawn_menu_tests.cpp
  LIBS vcl_ui lumora_test_ui lumora_test_temp)
