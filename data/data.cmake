# The plugin's data: the settings component and its loading, the
# classification database import, the per-object data map with its
# "Lumora" property set, and the measurement transfer.
add_library(data_layer STATIC
  ${LUMORA_FRAGMENT_DIR}/settings.cpp
  ${LUMORA_FRAGMENT_DIR}/import.cpp
  ${LUMORA_FRAGMENT_DIR}/lumora_data_tab.cpp
  ${LUMORA_FRAGMENT_DIR}/lumora_map.cpp
  ${LUMORA_FRAGMENT_DIR}/measurement.cpp)
target_link_libraries(data_layer PUBLIC base_layer report_engine qd_config xls_reader vcl_core win_locale PRIVATE ICU::uc ICU::i18n)
lumora_plugin_part(data_layer)
