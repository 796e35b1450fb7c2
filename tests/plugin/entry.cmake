# The library entry with the plugin base beneath it, in a program that
# stands in for the host.
lumora_test(NAME plugin_entry_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/plugin_entry_tests.cpp ${CMAKE_SOURCE_DIR}/tests/base/plugin_base_tests.cpp
  LIBS lumora_entry lumora_test_host HOST)
