# The expression calculator (interpret::), no Qt.
add_library(model_calculator STATIC
  ${LUMORA_FRAGMENT_DIR}/interpreter.cpp)
target_include_directories(model_calculator PUBLIC ${CMAKE_SOURCE_DIR})
lumora_plugin_part(model_calculator)
