# The plugin object in a program that is both host and lumora.so: the
# library's own CreatePlugin, with the shipped data folder beside it.
lumora_test(NAME plugin_object_tests HOST QT
  SOURCES
    ${CMAKE_SOURCE_DIR}/plugin/create_plugin.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_fixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/gui/data_forms_support.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_load_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_report_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_commands_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_detach_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_texts_tests.cpp
  LIBS plugin_object lumora_test_host lumora_test_ui)
add_dependencies(plugin_object_tests lumora_data)
add_custom_command(TARGET plugin_object_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_BINARY_DIR}/lumora_data
          $<TARGET_FILE_DIR:plugin_object_tests>/plugin_object_tests_data
  VERBATIM)

# A host of its own, on the host interface alone, that loads lumora.so.
lumora_test(NAME plugin_bare_host_tests HOST QT
  SOURCES ${LUMORA_FRAGMENT_DIR}/bare_host_tests.cpp
  LIBS ${CMAKE_DL_LIBS})
target_compile_definitions(plugin_bare_host_tests PRIVATE LUMORA_PLUGIN_PATH="$<TARGET_FILE:lumora>")
add_dependencies(plugin_bare_host_tests lumora)
