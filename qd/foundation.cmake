# The control library's foundation: tree, texts, buffers, hashes, rounding,
# code pages, CSV and the process-level utilities. No Qt.
add_library(qd_foundation STATIC
  ${LUMORA_FRAGMENT_DIR}/buffers.cpp
  ${LUMORA_FRAGMENT_DIR}/code_page.cpp
  ${LUMORA_FRAGMENT_DIR}/csv.cpp
  ${LUMORA_FRAGMENT_DIR}/file_utils.cpp
  ${LUMORA_FRAGMENT_DIR}/hashes.cpp
  ${LUMORA_FRAGMENT_DIR}/library_texts.cpp
  ${LUMORA_FRAGMENT_DIR}/module_init.cpp
  ${LUMORA_FRAGMENT_DIR}/out_of_memory.cpp
  ${LUMORA_FRAGMENT_DIR}/rounding.cpp
  ${LUMORA_FRAGMENT_DIR}/smp_node.cpp)
target_link_libraries(qd_foundation PUBLIC win_types win_shell win_keyboard win_locale)
lumora_plugin_part(qd_foundation)
