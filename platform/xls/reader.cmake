# The spreadsheet component's read subset: .xlsx workbooks over libzip,
# the worksheet and its shared strings streamed through expat, the small
# parts (workbook, relationships) through pugixml.
add_library(xls_reader STATIC
  ${LUMORA_FRAGMENT_DIR}/xls_read_write_ii5.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_cell_store.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_cell_values.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_package.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_text.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_worksheet_reader.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_xml.cpp
  ${LUMORA_FRAGMENT_DIR}/xlsx_xml_stream.cpp)
target_link_libraries(xls_reader PUBLIC vcl_core pugixml::pugixml PRIVATE PkgConfig::LIBZIP PkgConfig::EXPAT)
