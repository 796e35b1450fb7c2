lumora_test(NAME windows_tests HOST QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/window_fixture.cpp
    ${LUMORA_FRAGMENT_DIR}/window_bases_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/window_texts_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/localizer_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/update_design_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/button_painter_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/window_plugin_base_tests.cpp
  LIBS windows_layer lumora_entry lumora_test_host lumora_test_ui)
