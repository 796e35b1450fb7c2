# The XML form of the report definition. The report classes declare it, so
# it belongs to the report engine's library.
target_sources(report_engine PRIVATE ${LUMORA_FRAGMENT_DIR}/exporter_xml.cpp)
target_link_libraries(report_engine PUBLIC xmldom win_locale)
