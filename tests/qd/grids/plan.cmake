lumora_test(NAME qd_plan_tests QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/plan_calendar_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plan_column_dialog_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plan_input_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plan_model_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plan_paint_tests.cpp
  LIBS qd_plan lumora_test_ui)
