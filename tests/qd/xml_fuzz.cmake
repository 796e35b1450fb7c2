# libFuzzer targets of the XML reader and the settings load; clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/qd_xml_fuzz -max_total_time=60 <corpus folder>
option(LUMORA_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  foreach(_fuzz_target qd_xml_fuzz qd_config_fuzz)
    string(REPLACE "qd_" "" _fuzz_source ${_fuzz_target})
    add_executable(${_fuzz_target} ${LUMORA_FRAGMENT_DIR}/${_fuzz_source}.cpp)
    target_link_libraries(${_fuzz_target} PRIVATE qd_config)
    target_compile_options(${_fuzz_target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${_fuzz_target} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
  foreach(_fuzzed qd_xml qd_config vcl_core)
    target_compile_options(${_fuzzed} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endforeach()
endif()
