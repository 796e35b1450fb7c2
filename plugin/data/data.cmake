# The classification database import, the per-object data map with its
# "Lumora" property set, and the measurement transfer.
add_library(plugin_data STATIC
  ${LUMORA_FRAGMENT_DIR}/import.cpp
  ${LUMORA_FRAGMENT_DIR}/lumora_data_tab.cpp
  ${LUMORA_FRAGMENT_DIR}/lumora_map.cpp
  ${LUMORA_FRAGMENT_DIR}/measurement.cpp)
target_link_libraries(plugin_data PUBLIC plugin_base lumora_host_api xls_reader vcl_core win_locale PRIVATE ICU::uc ICU::i18n)
lumora_plugin_part(plugin_data)
