# Painting helpers of the control library: colour set, shared drawing
# objects, fills, lines, gradients, tree lines and tag-formatted text.
add_library(qd_drawing STATIC
  ${LUMORA_FRAGMENT_DIR}/colors.cpp
  ${LUMORA_FRAGMENT_DIR}/drawing.cpp
  ${LUMORA_FRAGMENT_DIR}/draw_html.cpp)
target_link_libraries(qd_drawing PUBLIC qd_foundation vcl_ui win_keyboard_layout)
lumora_plugin_part(qd_drawing)
