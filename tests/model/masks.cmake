lumora_test(NAME model_masks_test
  SOURCES ${LUMORA_FRAGMENT_DIR}/mask_regex_test.cpp
  LIBS model_masks)
