# Workbook test helpers, shared with the tests of the import.
add_library(lumora_test_xlsx STATIC ${CMAKE_SOURCE_DIR}/tests/support/xlsx_parts.cpp)
target_link_libraries(lumora_test_xlsx PUBLIC lumora_test_source_tree)
target_link_libraries(lumora_test_xlsx PUBLIC PkgConfig::LIBZIP)

lumora_test(NAME xls_reader_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/xls_reader_tests.cpp
  LIBS xls_reader lumora_test_xlsx PkgConfig::XLSXWRITER)
