lumora_test(NAME vcl_controls_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/stdctrls_tests.cpp
          ${LUMORA_FRAGMENT_DIR}/grids_tests.cpp
          ${LUMORA_FRAGMENT_DIR}/extctrls_tests.cpp
          ${LUMORA_FRAGMENT_DIR}/handler_guard_tests.cpp
          ${LUMORA_FRAGMENT_DIR}/disabled_controls_tests.cpp
  LIBS vcl_controls lumora_test_ui)
