lumora_test(NAME model_calculator_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/interpreter_test.cpp
  LIBS model_calculator)
