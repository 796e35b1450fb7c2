# libFuzzer target of text layout (DrawTextW, tagged and cell text); clang only:
#   CXX=clang++ CC=clang scripts/build -DLUMORA_FUZZ=ON
#   build/text_layout_fuzz -max_total_time=60
if(LUMORA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(text_layout_fuzz ${LUMORA_FRAGMENT_DIR}/text_layout_fuzz.cpp)
  target_link_libraries(text_layout_fuzz PRIVATE qd_drawing win_gdi Qt6::Widgets)
  lumora_fuzz_target(text_layout_fuzz)
endif()
