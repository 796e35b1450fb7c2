# The spreadsheet component's write subset: .xlsx workbooks over libxlsxwriter.
add_library(xls_writer STATIC
  ${LUMORA_FRAGMENT_DIR}/xls_writer.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_output.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_font_charset.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_anchors.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_part_rewrite.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_hyperlinks.cpp
  ${LUMORA_FRAGMENT_DIR}/deflate_insert.cpp)
target_link_libraries(xls_writer PUBLIC vcl_core PRIVATE win_module PkgConfig::XLSXWRITER PkgConfig::LIBZIP PkgConfig::ZLIB)
lumora_plugin_part(xls_writer)

# Pictures for the workbook: PNG file bytes of the window layer's images.
add_library(xls_picture STATIC ${LUMORA_FRAGMENT_DIR}/xls_picture.cpp)
target_link_libraries(xls_picture PUBLIC vcl_ui)
lumora_plugin_part(xls_picture)
