lumora_test(NAME qd_xml_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/xml_test.cpp
  LIBS qd_xml lumora_test_temp)
