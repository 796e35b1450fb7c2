# Test support for controls: grabs, input helpers, modal and popup answers.
add_library(lumora_test_ui STATIC ${CMAKE_SOURCE_DIR}/tests/support/ui_support.cpp)
target_link_libraries(lumora_test_ui PUBLIC vcl_ui Qt6::Widgets)
target_include_directories(lumora_test_ui PUBLIC ${CMAKE_SOURCE_DIR})
