# Shared test support: a main() that owns an offscreen QApplication.
add_library(lumora_test_qt_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/qt_main.cpp)
target_link_libraries(lumora_test_qt_main PUBLIC GTest::gtest Qt6::Widgets)
