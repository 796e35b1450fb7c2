# Includes every *.cmake fragment of a folder, in name order. A macro, so a
# fragment's variables land in the top-level scope.
macro(lumora_include_fragments folder)
  file(GLOB _lumora_fragments CONFIGURE_DEPENDS ${folder}/*.cmake)
  list(SORT _lumora_fragments)
  foreach(_lumora_fragment IN LISTS _lumora_fragments)
    set(LUMORA_FRAGMENT_DIR ${folder})
    include(${_lumora_fragment})
  endforeach()
endmacro()

# Adds a static library to the plugin library lumora.so.
function(lumora_plugin_part target)
  set_property(GLOBAL APPEND PROPERTY LUMORA_PLUGIN_PARTS ${target})
endfunction()

# lumora_test(NAME name SOURCES ... LIBS ... [HOST] [QT] [NO_MAIN])
#   HOST: the binary stands in for the host and exports its symbols by name.
#   QT: the test needs a QApplication (offscreen); link lumora_test_qt_main.
#   NO_MAIN: the sources bring their own main().
function(lumora_test)
  cmake_parse_arguments(T "HOST;QT;NO_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} lumora_test_source_tree GTest::gtest)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  if(T_HOST)
    set_target_properties(${T_NAME} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE lumora_test_qt_main)
  elseif(NOT T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  # Discovery runs at test time, with the test's environment. The variables
  # go through env(1): gtest_discover_tests keeps only the first entry of a
  # list given as the ENVIRONMENT property.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# lumora_fuzz_target(target library...): a libFuzzer program over the
# libraries it fuzzes (the -DLUMORA_FUZZ=ON build instruments them all).
function(lumora_fuzz_target target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
