lumora_test(NAME qd_config_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/config_test.cpp ${LUMORA_FRAGMENT_DIR}/config_window_test.cpp
  LIBS qd_config)
