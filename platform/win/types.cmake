# Windows base types (header only).
add_library(win_types INTERFACE)
target_include_directories(win_types INTERFACE ${CMAKE_SOURCE_DIR})
