# libFuzzer target of the calculator and the search masks; clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/calculator_fuzz -max_total_time=60
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(calculator_fuzz ${LUMORA_FRAGMENT_DIR}/calculator_fuzz.cpp)
  target_link_libraries(calculator_fuzz PRIVATE model_calculator model_masks win_module)
  lumora_fuzz_target(calculator_fuzz)
endif()
