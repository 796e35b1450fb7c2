# The stand-in user locale: separators, names, collation and the ANSI code
# page, on ICU. No Qt.
add_library(win_locale STATIC ${LUMORA_FRAGMENT_DIR}/locale.cpp)
target_link_libraries(win_locale PUBLIC win_types ICU::uc ICU::i18n)
lumora_plugin_part(win_locale)
