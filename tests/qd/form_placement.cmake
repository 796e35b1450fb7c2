lumora_test(NAME qd_form_placement_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/form_placement_tests.cpp
  LIBS qd_form_placement lumora_test_ui)
