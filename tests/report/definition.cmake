# The report definition over the in-process test host: column texts,
# colouring by a column, the chooser's entries and the distinct-values cache.
lumora_test(NAME report_definition_tests HOST
  SOURCES ${LUMORA_FRAGMENT_DIR}/column_coloring_tests.cpp ${LUMORA_FRAGMENT_DIR}/report_definition_tests.cpp
          ${LUMORA_FRAGMENT_DIR}/values_cache_tests.cpp
  LIBS lumora_test_host report_values_cache report_engine)
