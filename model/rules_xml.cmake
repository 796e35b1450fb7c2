# The XML forms of rules, colours and gradients on the XML DOM stand-in. The
# rule classes declare them, so they belong to the rule model's library.
target_sources(model_rules PRIVATE
  ${LUMORA_FRAGMENT_DIR}/gradient_xml.cpp
  ${LUMORA_FRAGMENT_DIR}/predicate_xml.cpp
  ${LUMORA_FRAGMENT_DIR}/xml_helpers.cpp)
target_link_libraries(model_rules PUBLIC xmldom win_guid)
