# The rule model: predicates, selector, colours, gradients and their names, no Qt.
add_library(model_rules STATIC
  ${LUMORA_FRAGMENT_DIR}/library_object.cpp
  ${LUMORA_FRAGMENT_DIR}/predicate.cpp
  ${LUMORA_FRAGMENT_DIR}/predicate_gradient.cpp
  ${LUMORA_FRAGMENT_DIR}/predicate_names.cpp
  ${LUMORA_FRAGMENT_DIR}/predicate_object_tests.cpp
  ${LUMORA_FRAGMENT_DIR}/predicate_value.cpp)
target_include_directories(model_rules PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(model_rules PUBLIC model_masks model_calculator win_guid win_locale)
lumora_plugin_part(model_rules)
