# Module lookup (GetModuleHandleW, GetProcAddress, GetModuleFileNameW) and
# UTF-8 conversion of file names.
add_library(win_module STATIC
  ${LUMORA_FRAGMENT_DIR}/module.cpp
  ${LUMORA_FRAGMENT_DIR}/utf8.cpp)
target_link_libraries(win_module PUBLIC win_types ${CMAKE_DL_LIBS})
