# The host's software renderer of the model view (render_screenshot).
target_sources(teskar_host PRIVATE ${LUMORA_FRAGMENT_DIR}/renderer.cpp)
