lumora_test(NAME vcl_grid_model_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/grid_model_tests.cpp
  LIBS vcl_grid_model)
