lumora_test(NAME report_xml_tests HOST
  SOURCES ${LUMORA_FRAGMENT_DIR}/report_xml_test.cpp ${CMAKE_SOURCE_DIR}/tests/model/rule_dump.cpp
  LIBS lumora_test_host report_engine)
