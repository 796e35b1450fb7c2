# The settings file: published properties of a component as XML, and the
# stored window placements. No Qt.
add_library(qd_config STATIC
  ${LUMORA_FRAGMENT_DIR}/config.cpp
  ${LUMORA_FRAGMENT_DIR}/config_window.cpp)
target_link_libraries(qd_config PUBLIC qd_xml qd_foundation vcl_core)
lumora_plugin_part(qd_config)
