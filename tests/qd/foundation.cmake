lumora_test(NAME qd_foundation_tests
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/buffers_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/code_page_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/csv_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/file_utils_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/hashes_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/library_texts_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/module_init_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/rounding_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/smp_node_tests.cpp
  LIBS qd_foundation lumora_test_child)
