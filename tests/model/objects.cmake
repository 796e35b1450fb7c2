lumora_test(NAME model_objects_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/float_text_test.cpp ${LUMORA_FRAGMENT_DIR}/object_value_test.cpp
  LIBS model_objects)
lumora_test(NAME model_compare_value_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/compare_value_test.cpp
  LIBS model_rules model_objects)
