lumora_test(NAME xmldom_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/ole_variant_test.cpp ${LUMORA_FRAGMENT_DIR}/xmlintf_test.cpp
  LIBS xmldom)
