lumora_test(NAME report_excel_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/excel_writer_tests.cpp
  LIBS lumora_test_host report_excel lumora_test_readback lumora_test_workbook_part)
