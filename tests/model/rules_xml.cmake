lumora_test(NAME model_rules_xml_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/rules_xml_test.cpp ${LUMORA_FRAGMENT_DIR}/rule_dump.cpp
  LIBS model_rules)
