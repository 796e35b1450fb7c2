# The host's window, run as a program: a small plugin of the tests, scripts
# that drive the window offscreen, and the same under a real X server.
add_library(host_window_test_plugin MODULE ${LUMORA_FRAGMENT_DIR}/window_test_plugin.cpp)
# Like any plugin, its own symbols bind inside it, never to the host's.
set_target_properties(host_window_test_plugin PROPERTIES PREFIX "" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/plugin/lumora.map)
target_link_options(host_window_test_plugin PRIVATE "LINKER:--version-script=${CMAKE_SOURCE_DIR}/plugin/lumora.map")
target_link_libraries(host_window_test_plugin PRIVATE vcl_controls vcl_dialogs dx_standin teskar_abi ${CMAKE_DL_LIBS})
target_compile_definitions(host_window_test_plugin PRIVATE
  LUMORA_WINDOW_TEST_DATA="${LUMORA_FRAGMENT_DIR}/window_test_data")

lumora_test(NAME host_window_tests
  SOURCES ${LUMORA_FRAGMENT_DIR}/window_tests.cpp
  LIBS Qt6::Gui)
target_compile_definitions(host_window_tests PRIVATE
  LUMORA_TESKAR_PATH="$<TARGET_FILE:teskar>"
  LUMORA_WINDOW_TEST_PLUGIN="$<TARGET_FILE:host_window_test_plugin>"
  LUMORA_SAMPLE_MODEL="${CMAKE_SOURCE_DIR}/samples/riverside_terrace.json")
add_dependencies(host_window_tests teskar host_window_test_plugin)

# Focus, pop-ups and modal windows as on a desktop: the same tests on Xvfb.
# A desktop has a session bus too: without one, Qt's D-Bus thread has
# libdbus start dbus-launch for each program, and libdbus loses the buffer
# of that failed start.
find_program(LUMORA_XVFB_RUN xvfb-run)
find_program(LUMORA_DBUS_RUN_SESSION dbus-run-session)
if(LUMORA_XVFB_RUN)
  set(LUMORA_SESSION_BUS)
  if(LUMORA_DBUS_RUN_SESSION)
    set(LUMORA_SESSION_BUS ${LUMORA_DBUS_RUN_SESSION} --)
  endif()
  add_test(NAME HostWindowOnAnXServer
    COMMAND ${LUMORA_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            ${LUMORA_SESSION_BUS} $<TARGET_FILE:host_window_tests> --gtest_filter=HostWindow.*)
  set_tests_properties(HostWindowOnAnXServer PROPERTIES ENVIRONMENT "LUMORA_WINDOW_TEST_X=1;LC_ALL=C.UTF-8")
endif()
