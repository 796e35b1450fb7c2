lumora_test(NAME host_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/host_tests.cpp ${LUMORA_FRAGMENT_DIR}/model_tests.cpp ${LUMORA_FRAGMENT_DIR}/script_tests.cpp
  LIBS lumora_test_host HOST QT)
target_compile_definitions(host_tests PRIVATE LUMORA_PLUGIN_PATH="$<TARGET_FILE:lumora>")
add_dependencies(host_tests lumora)
