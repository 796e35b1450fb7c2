# libFuzzer target of the workbook reader; clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/xls_reader_fuzz -max_total_time=60 tests/platform/xls/workbooks
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(xls_reader_fuzz ${LUMORA_FRAGMENT_DIR}/reader_fuzz.cpp)
  target_link_libraries(xls_reader_fuzz PRIVATE xls_reader)
  lumora_fuzz_target(xls_reader_fuzz)
endif()
