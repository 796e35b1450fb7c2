# Every include goes down the folder layers (docs/ARCHITECTURE.md).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME LayerOrder.EveryIncludeGoesDown
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layer_check.py ${CMAKE_SOURCE_DIR})
# The check itself: it passes a tree whose includes go down and names each
# include that goes up or sideways.
add_test(NAME LayerOrder.CheckFailsOnIncludesThatGoUp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layer_check_tests.py)
