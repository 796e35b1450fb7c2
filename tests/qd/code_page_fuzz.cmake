# libFuzzer target of the code-page conversions; clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/code_page_fuzz -max_total_time=60
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(code_page_fuzz ${LUMORA_FRAGMENT_DIR}/code_page_fuzz.cpp)
  target_link_libraries(code_page_fuzz PRIVATE qd_foundation)
  lumora_fuzz_target(code_page_fuzz)
endif()
