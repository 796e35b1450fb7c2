lumora_test(NAME report_sheet_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/xls_value_tests.cpp ${LUMORA_FRAGMENT_DIR}/xls_sheet_tests.cpp
  LIBS report_sheet)

lumora_test(NAME report_grouping_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/row_grouping_tests.cpp
  LIBS report_engine)

lumora_test(NAME report_build_tests HOST
  SOURCES ${LUMORA_FRAGMENT_DIR}/report_build_tests.cpp
  LIBS lumora_test_host report_values_cache report_engine)
