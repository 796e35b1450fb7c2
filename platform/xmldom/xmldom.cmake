# The XML DOM stand-in (IXMLNode, IXMLNodeList, IXMLDocument) on pugixml.
add_library(xmldom STATIC
  ${LUMORA_FRAGMENT_DIR}/ole_variant.cpp
  ${LUMORA_FRAGMENT_DIR}/xmlintf.cpp)
target_link_libraries(xmldom PUBLIC vcl_core pugixml::pugixml)
lumora_plugin_part(xmldom)
