# The control library's own XML reader and writer (the settings file's
# format). Hand-written; no XML library.
add_library(qd_xml STATIC
  ${LUMORA_FRAGMENT_DIR}/xml_tree.cpp
  ${LUMORA_FRAGMENT_DIR}/xml_writer.cpp)
target_link_libraries(qd_xml PUBLIC qd_foundation win_module)
lumora_plugin_part(qd_xml)
