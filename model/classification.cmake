# The classification iterator: an object's classification references as a
# forest of systems and references, kept across objects.
add_library(model_classification STATIC ${LUMORA_FRAGMENT_DIR}/classification_iterator.cpp)
target_link_libraries(model_classification PUBLIC qd_foundation base_layer)
lumora_plugin_part(model_classification)
