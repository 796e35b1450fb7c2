lumora_test(NAME qd_controls_tests QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/panel_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/button_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/panel_button_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/splitter_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/size_form_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/message_dialog_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/out_of_memory_tests.cpp
  LIBS qd_controls lumora_test_ui)
