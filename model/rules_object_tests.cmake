# The object tests of the rules read the model through the object-query
# layer and the classification iterator.
target_link_libraries(model_rules PUBLIC model_objects model_classification)
