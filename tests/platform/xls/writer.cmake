# Reading written workbooks back with openpyxl, shared with the report tests.
add_library(lumora_test_readback STATIC ${CMAKE_SOURCE_DIR}/tests/support/workbook_readback.cpp)
target_link_libraries(lumora_test_readback PUBLIC lumora_test_source_tree)
target_link_libraries(lumora_test_readback PUBLIC GTest::gtest)
target_include_directories(lumora_test_readback PUBLIC ${CMAKE_SOURCE_DIR})

# One part of a written workbook, read with libzip.
add_library(lumora_test_workbook_part STATIC ${CMAKE_SOURCE_DIR}/tests/support/workbook_part.cpp)
target_link_libraries(lumora_test_workbook_part PRIVATE PkgConfig::LIBZIP)
target_include_directories(lumora_test_workbook_part PUBLIC ${CMAKE_SOURCE_DIR})

lumora_test(NAME xls_writer_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/xls_writer_tests.cpp
  LIBS xls_writer lumora_test_readback)

lumora_test(NAME xls_writer_fault_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/xls_writer_fault_tests.cpp
  LIBS xls_writer win_module lumora_test_workbook_part lumora_test_child)

lumora_test(NAME deflate_insert_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/deflate_insert_tests.cpp
  LIBS xls_writer PkgConfig::ZLIB)

lumora_test(NAME xlsx_hyperlinks_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/xlsx_hyperlinks_tests.cpp
  LIBS xls_writer)
