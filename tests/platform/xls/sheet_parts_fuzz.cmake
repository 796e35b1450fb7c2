# libFuzzer target of the worksheet and shared-string streams, fed their
# XML directly (docs/fuzzing.md); clang only.
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(xls_sheet_parts_fuzz ${LUMORA_FRAGMENT_DIR}/sheet_parts_fuzz.cpp)
  target_link_libraries(xls_sheet_parts_fuzz PRIVATE xls_reader)
  lumora_fuzz_target(xls_sheet_parts_fuzz)
endif()
