lumora_test(NAME model_objects_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/float_text_test.cpp ${LUMORA_FRAGMENT_DIR}/object_value_test.cpp
  LIBS model_objects)
lumora_test(NAME model_compare_value_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/compare_value_test.cpp
  LIBS model_rules model_objects)
# The object queries, classification walk, rule tests and colour rules over
# the in-process test host.
lumora_test(NAME model_host_test HOST
  SOURCES ${LUMORA_FRAGMENT_DIR}/object_info_test.cpp ${LUMORA_FRAGMENT_DIR}/classification_iterator_test.cpp
          ${LUMORA_FRAGMENT_DIR}/object_tests_test.cpp ${LUMORA_FRAGMENT_DIR}/color_rules_test.cpp
  LIBS lumora_test_host model_color_tree model_objects model_classification model_rules)
# A small host of its own for answers the host stand-in never gives.
lumora_test(NAME model_odd_host_test HOST
  SOURCES ${LUMORA_FRAGMENT_DIR}/odd_host.cpp ${LUMORA_FRAGMENT_DIR}/odd_host_test.cpp
  LIBS model_objects model_classification)
