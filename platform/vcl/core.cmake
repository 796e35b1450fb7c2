# The component core: objects, components, collections, string lists,
# streams, published properties and their streaming, and the run-time
# library's number and date texts. No Qt.
add_library(vcl_core STATIC
  ${LUMORA_FRAGMENT_DIR}/classes.cpp
  ${LUMORA_FRAGMENT_DIR}/published.cpp
  ${LUMORA_FRAGMENT_DIR}/streams.cpp
  ${LUMORA_FRAGMENT_DIR}/system.cpp
  ${LUMORA_FRAGMENT_DIR}/sysutils.cpp)
target_link_libraries(vcl_core PUBLIC win_types win_locale win_module)
lumora_plugin_part(vcl_core)
# GCC takes the destroying operator delete of TObject for a mismatch with the
# global operator new; the pair is correct by construction.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vcl_core PUBLIC -Wno-mismatched-new-delete)
endif()
