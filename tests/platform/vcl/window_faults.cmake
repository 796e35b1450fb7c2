lumora_test(NAME vcl_window_faults_tests QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/window_faults_tests.cpp
  LIBS vcl_controls lumora_test_ui)
