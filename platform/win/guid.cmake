# GUIDs and the local clock (CoCreateGuid, StringFromGUID2, CLSIDFromString, GetLocalTime).
add_library(win_guid STATIC
  ${LUMORA_FRAGMENT_DIR}/guid.cpp
  ${LUMORA_FRAGMENT_DIR}/systime.cpp)
target_link_libraries(win_guid PUBLIC win_types)
lumora_plugin_part(win_guid)
