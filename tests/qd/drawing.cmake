lumora_test(NAME qd_drawing_tests QT
  SOURCES
    ${LUMORA_FRAGMENT_DIR}/drawing_support.cpp
    ${LUMORA_FRAGMENT_DIR}/drawing_tests.cpp
    ${LUMORA_FRAGMENT_DIR}/draw_html_tests.cpp
  LIBS qd_drawing lumora_test_ui)
