# libFuzzer target of the host's model files; clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/host_model_fuzz -max_total_time=60
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(host_model_fuzz ${LUMORA_FRAGMENT_DIR}/model_fuzz.cpp)
  target_link_libraries(host_model_fuzz PRIVATE teskar_host)
  lumora_fuzz_target(host_model_fuzz)
endif()
