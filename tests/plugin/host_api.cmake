lumora_test(NAME host_api_unbound_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/host_api_unbound_tests.cpp
  LIBS lumora_host_api)

lumora_test(NAME plugin_entry_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/plugin_entry_tests.cpp ${LUMORA_FRAGMENT_DIR}/plugin_base_tests.cpp
  LIBS lumora_entry lumora_test_host HOST)
