# The grid's accessibility as a screen reader on a desktop meets it: Xvfb, a
# session bus and the accessibility bus it starts, which makes Qt's
# accessibility active (offscreen it never is). Run only there, so it is a
# test of its own rather than a discovered one.
add_executable(qd_grid_accessible_desktop_tests ${LUMORA_FRAGMENT_DIR}/grid_accessible_desktop_tests.cpp)
target_link_libraries(qd_grid_accessible_desktop_tests PRIVATE qd_tree_grid lumora_test_ui lumora_test_source_tree
  GTest::gtest lumora_test_qt_main)
target_include_directories(qd_grid_accessible_desktop_tests PRIVATE ${CMAKE_SOURCE_DIR})
find_program(LUMORA_XVFB_RUN xvfb-run)
find_program(LUMORA_DBUS_RUN_SESSION dbus-run-session)
find_program(LUMORA_DBUS_SEND dbus-send)
if(LUMORA_XVFB_RUN AND LUMORA_DBUS_RUN_SESSION AND LUMORA_DBUS_SEND)
  # Asking the bus for its address starts it; Qt then finds it running.
  add_test(NAME GridAccessibilityOnADesktop
    COMMAND ${LUMORA_XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${LUMORA_DBUS_RUN_SESSION} -- sh -c
            "${LUMORA_DBUS_SEND} --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null && exec \"$0\""
            $<TARGET_FILE:qd_grid_accessible_desktop_tests>)
  set_tests_properties(GridAccessibilityOnADesktop PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1;LC_ALL=C.UTF-8")
endif()
