# Forms as targets of the stored window placements.
add_library(qd_form_placement STATIC ${LUMORA_FRAGMENT_DIR}/form_placement.cpp)
target_link_libraries(qd_form_placement PUBLIC vcl_ui qd_config)
lumora_plugin_part(qd_form_placement)
