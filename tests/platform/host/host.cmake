lumora_test(NAME host_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/host_tests.cpp ${LUMORA_FRAGMENT_DIR}/model_tests.cpp
  LIBS lumora_test_host HOST)
