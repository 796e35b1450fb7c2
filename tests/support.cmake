# Where the source tree is, for tests that read its files.
add_library(lumora_test_source_tree STATIC ${CMAKE_SOURCE_DIR}/tests/support/source_tree.cpp)
target_compile_definitions(lumora_test_source_tree PRIVATE LUMORA_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
target_include_directories(lumora_test_source_tree PUBLIC ${CMAKE_SOURCE_DIR})

# A fresh temporary folder per use, removed with it.
add_library(lumora_test_temp STATIC ${CMAKE_SOURCE_DIR}/tests/support/temp_folder.cpp)
target_include_directories(lumora_test_temp PUBLIC ${CMAKE_SOURCE_DIR})

# Parts of a test run in a forked child.
add_library(lumora_test_child STATIC ${CMAKE_SOURCE_DIR}/tests/support/child_process.cpp)
target_include_directories(lumora_test_child PUBLIC ${CMAKE_SOURCE_DIR})

# Shared test support: a main() that owns an offscreen QApplication.
add_library(lumora_test_qt_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/qt_main.cpp)
target_link_libraries(lumora_test_qt_main PUBLIC GTest::gtest Qt6::Widgets)
