# The library's accessible-object base over the accessibility interfaces.
add_library(qd_accessible STATIC ${LUMORA_FRAGMENT_DIR}/accessible.cpp)
target_link_libraries(qd_accessible PUBLIC win_accessibility)
lumora_plugin_part(qd_accessible)
