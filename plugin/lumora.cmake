# The plugin library lumora.so: the entry, exports and callbacks, the plugin
# object, and every static library that a fragment adds with
# lumora_plugin_part() (linked in by the top-level CMakeLists).
# An object library: nothing calls the exports at link time, yet every one
# must be in the library (and in a test program that stands in for it).
add_library(lumora_entry OBJECT ${LUMORA_FRAGMENT_DIR}/plugin_entry.cpp)
target_link_libraries(lumora_entry PUBLIC base_layer win_module vcl_core)
lumora_plugin_part(lumora_entry)

# The plugin object: ribbon, commands, model caches and the plugin's windows.
add_library(plugin_object STATIC
  ${LUMORA_FRAGMENT_DIR}/plugin.cpp
  ${LUMORA_FRAGMENT_DIR}/plugin_caches.cpp
  ${LUMORA_FRAGMENT_DIR}/plugin_commands.cpp)
target_link_libraries(plugin_object PUBLIC lumora_entry gui_data_forms gui_report windows_layer data_layer
  report_engine report_values_cache model_objects model_classification model_rules)
lumora_plugin_part(plugin_object)

add_library(lumora MODULE ${LUMORA_FRAGMENT_DIR}/create_plugin.cpp)
set_target_properties(lumora PROPERTIES PREFIX "" OUTPUT_NAME lumora LINK_DEPENDS ${LUMORA_FRAGMENT_DIR}/lumora.map)
target_link_options(lumora PRIVATE "LINKER:--version-script=${LUMORA_FRAGMENT_DIR}/lumora.map")
# Every symbol resolved at link time; but clang's sanitizer runtimes are the
# executable's, so a sanitized or fuzzing clang build leaves them open.
if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (LUMORA_FUZZ OR LUMORA_SANITIZE)))
  target_link_options(lumora PRIVATE "LINKER:--no-undefined")
endif()

# The data folder beside the library: lumora_data/ with lang.en and the images.
file(GLOB LUMORA_DATA_FILES CONFIGURE_DEPENDS ${LUMORA_FRAGMENT_DIR}/lumora_data/*)
set(_lumora_data_outputs)
foreach(_file IN LISTS LUMORA_DATA_FILES)
  get_filename_component(_name ${_file} NAME)
  set(_out ${CMAKE_BINARY_DIR}/lumora_data/${_name})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${_out}
    DEPENDS ${_file} VERBATIM)
  list(APPEND _lumora_data_outputs ${_out})
endforeach()
add_custom_target(lumora_data ALL DEPENDS ${_lumora_data_outputs})
add_dependencies(lumora lumora_data)
