lumora_test(NAME qd_edits_tests QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/line_edit_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/edit_button_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/insert_mode_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/number_edit_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/multi_edit_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/list_box_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/combo_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/combo_edit_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/group_box_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/sum_panel_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/browse_tests.cpp
  LIBS qd_edits lumora_test_ui)
