lumora_test(NAME gui_data_forms_tests HOST QT
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/windows/window_fixture.cpp
    ${LUMORA_FRAGMENT_DIR}/gui_fixture.cpp
    ${LUMORA_FRAGMENT_DIR}/data_forms_support.cpp
    ${LUMORA_FRAGMENT_DIR}/form_properties_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/form_manual_add_tests.cpp
  LIBS gui_data_forms data_layer report_engine report_values_cache lumora_entry lumora_test_host lumora_test_ui)
