# The schedule plan control: data model, calendar rules and labels, drawing.
add_library(qd_plan STATIC
  ${LUMORA_FRAGMENT_DIR}/plan.cpp
  ${LUMORA_FRAGMENT_DIR}/plan_calendar.cpp
  ${LUMORA_FRAGMENT_DIR}/plan_column_dialog.cpp
  ${LUMORA_FRAGMENT_DIR}/plan_columns_store.cpp
  ${LUMORA_FRAGMENT_DIR}/plan_editor.cpp
  ${LUMORA_FRAGMENT_DIR}/plan_input.cpp
  ${LUMORA_FRAGMENT_DIR}/plan_paint.cpp)
target_link_libraries(qd_plan PUBLIC qd_grid_dialog_parts qd_drawing vcl_ui vcl_grid_model vcl_registry vcl_controls qd_controls)
lumora_plugin_part(qd_plan)
