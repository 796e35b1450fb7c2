# State model of the platform grid (no window, no Qt).
add_library(vcl_grid_model STATIC ${LUMORA_FRAGMENT_DIR}/grid_model.cpp)
target_link_libraries(vcl_grid_model PUBLIC vcl_core)
lumora_plugin_part(vcl_grid_model)
