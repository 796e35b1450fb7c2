# Search masks turned into Boost.Regex wide expressions, no Qt.
add_library(model_masks STATIC
  ${LUMORA_FRAGMENT_DIR}/mask_regex.cpp)
target_include_directories(model_masks PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(model_masks PUBLIC Boost::regex)
lumora_plugin_part(model_masks)
