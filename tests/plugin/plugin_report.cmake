# The report command of the plugin object, in a program that is both host
# and lumora.so.
lumora_test(NAME plugin_report_tests HOST QT
  SOURCES
    ${CMAKE_SOURCE_DIR}/plugin/create_plugin.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_fixture.cpp
    ${LUMORA_FRAGMENT_DIR}/plugin_report_tests.cpp
  LIBS plugin_object lumora_test_host lumora_test_ui)
add_dependencies(plugin_report_tests lumora_data)
add_custom_command(TARGET plugin_report_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_BINARY_DIR}/lumora_data
          $<TARGET_FILE_DIR:plugin_report_tests>/plugin_report_tests_data
  VERBATIM)
