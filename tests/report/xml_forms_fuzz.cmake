# libFuzzer target of the rule and report XML forms; clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/xml_forms_fuzz -max_total_time=60
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(xml_forms_fuzz ${LUMORA_FRAGMENT_DIR}/xml_forms_fuzz.cpp)
  target_link_libraries(xml_forms_fuzz PRIVATE report_engine model_rules)
  lumora_fuzz_target(xml_forms_fuzz)
endif()
