# The stand-in of the DevExpress library: ribbon skins with recorded drawing,
# look and feel, units loader, ribbon, bars and screen tips, page and tab
# controls, colour combo box, spin edit and push button.
add_library(dx_standin STATIC
  ${LUMORA_FRAGMENT_DIR}/ribbon_skin.cpp
  ${LUMORA_FRAGMENT_DIR}/units_loader.cpp
  ${LUMORA_FRAGMENT_DIR}/bars.cpp
  ${LUMORA_FRAGMENT_DIR}/ribbon.cpp
  ${LUMORA_FRAGMENT_DIR}/page_control.cpp
  ${LUMORA_FRAGMENT_DIR}/color_combo_box.cpp
  ${LUMORA_FRAGMENT_DIR}/spin_edit.cpp)
target_link_libraries(dx_standin PUBLIC vcl_ui)
lumora_plugin_part(dx_standin)
