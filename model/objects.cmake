# The object-query layer: value texts, the property and material iterators,
# objects::Info with its caches, filter, gathering and colour-update bracket.
add_library(model_objects STATIC
  ${LUMORA_FRAGMENT_DIR}/float_text.cpp
  ${LUMORA_FRAGMENT_DIR}/fast_iterator.cpp
  ${LUMORA_FRAGMENT_DIR}/material_iterator.cpp
  ${LUMORA_FRAGMENT_DIR}/object_info.cpp
  ${LUMORA_FRAGMENT_DIR}/object_value.cpp)
target_link_libraries(model_objects PUBLIC base_layer qd_foundation win_locale model_rules)
lumora_plugin_part(model_objects)

# Object colours from the colour rules over the model's object hierarchy.
add_library(model_color_tree STATIC ${LUMORA_FRAGMENT_DIR}/color_rules.cpp)
target_link_libraries(model_color_tree PUBLIC model_objects model_rules)
lumora_plugin_part(model_color_tree)
