lumora_test(NAME data_tests HOST
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/data_test_plugin.cpp
    ${LUMORA_FRAGMENT_DIR}/import_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/lumora_map_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/measurement_tests.cpp
  LIBS data_layer lumora_entry lumora_test_host lumora_test_xlsx PkgConfig::XLSXWRITER)
