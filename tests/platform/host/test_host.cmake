# The in-process test host: link lumora_test_host and build the test with
# lumora_test(... HOST).
add_library(lumora_test_module MODULE ${CMAKE_SOURCE_DIR}/tests/support/test_module.cpp)

add_library(lumora_test_host_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/host_fixture.cpp)
target_link_libraries(lumora_test_host_support PUBLIC lumora_test_source_tree lumora_test_temp teskar_host base_layer GTest::gtest ${CMAKE_DL_LIBS})
target_compile_definitions(lumora_test_host_support PRIVATE
  LUMORA_TEST_MODULE_PATH="$<TARGET_FILE:lumora_test_module>")
add_dependencies(lumora_test_host_support lumora_test_module)

add_library(lumora_test_host INTERFACE)
target_link_libraries(lumora_test_host INTERFACE lumora_test_host_support teskar_host_program)
