# The Teskar host stand-in: model, viewer state, plugins, events, call log.
add_library(teskar_host STATIC
  ${LUMORA_FRAGMENT_DIR}/call_log.cpp
  ${LUMORA_FRAGMENT_DIR}/gui_colors.cpp
  ${LUMORA_FRAGMENT_DIR}/host.cpp
  ${LUMORA_FRAGMENT_DIR}/language.cpp
  ${LUMORA_FRAGMENT_DIR}/measure_values.cpp
  ${LUMORA_FRAGMENT_DIR}/model.cpp
  ${LUMORA_FRAGMENT_DIR}/text_store.cpp)
target_link_libraries(teskar_host PUBLIC teskar_abi win_module win_locale nlohmann_json::nlohmann_json)

# The exported host functions, one file per area. An object library, so that
# every export lands in the program even though nothing in it calls them.
add_library(teskar_host_exports OBJECT
  ${LUMORA_FRAGMENT_DIR}/exports_classifications.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_dialogs.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_display.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_events.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_measures.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_objects.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_properties.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_ribbon.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_texts.cpp
  ${LUMORA_FRAGMENT_DIR}/exports_view.cpp)
target_link_libraries(teskar_host_exports PUBLIC teskar_host)

# What a program needs to be the host: the library, the exports, and their
# export by name under their own version.
add_library(teskar_host_program INTERFACE)
target_sources(teskar_host_program INTERFACE $<TARGET_OBJECTS:teskar_host_exports>)
target_link_libraries(teskar_host_program INTERFACE teskar_host)
target_link_options(teskar_host_program INTERFACE
  -rdynamic "LINKER:--version-script=${LUMORA_FRAGMENT_DIR}/exports.map")

# The script language of the host without a window.
target_sources(teskar_host PRIVATE ${LUMORA_FRAGMENT_DIR}/script.cpp)
# The teskar program: the window (window.cmake), driven by a user or a script.
add_executable(teskar ${LUMORA_FRAGMENT_DIR}/teskar_main.cpp)
target_link_libraries(teskar PRIVATE teskar_host_program teskar_window)
