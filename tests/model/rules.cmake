lumora_test(NAME model_rules_test
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/predicate_test.cpp
    ${LUMORA_FRAGMENT_DIR}/predicate_value_test.cpp
    ${LUMORA_FRAGMENT_DIR}/predicate_gradient_test.cpp
  LIBS model_rules)
