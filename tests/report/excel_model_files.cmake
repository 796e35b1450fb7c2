# The workbook's model-file header rows and object link targets, read back
# with openpyxl.
lumora_test(NAME report_excel_model_files_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/excel_model_files_tests.cpp
  LIBS lumora_test_host report_excel lumora_test_readback)
