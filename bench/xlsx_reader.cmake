# The workbook reader against a bare libzip and expat read of the same parts,
# with openpyxl's read-only mode as the peer (a program, not a Google
# Benchmark: every run is a child process, for its peak memory).
add_executable(xlsx_reader_bench ${LUMORA_FRAGMENT_DIR}/xlsx_reader_bench.cpp)
target_link_libraries(xlsx_reader_bench PRIVATE xls_reader PkgConfig::LIBZIP PkgConfig::EXPAT PkgConfig::XLSXWRITER)
target_include_directories(xlsx_reader_bench PRIVATE ${CMAKE_SOURCE_DIR})
