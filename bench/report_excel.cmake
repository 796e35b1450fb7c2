# The report workbook writer against bare libxlsxwriter calls.
if(TARGET benchmark::benchmark)
  add_executable(report_excel_bench ${LUMORA_FRAGMENT_DIR}/report_excel_bench.cpp)
  target_link_libraries(report_excel_bench PRIVATE teskar_host_program report_excel benchmark::benchmark PkgConfig::XLSXWRITER)
  target_include_directories(report_excel_bench PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(report_excel_bench PROPERTIES ENABLE_EXPORTS ON)
endif()
