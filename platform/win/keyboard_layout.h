// The keyboard layout (United States): virtual keys to scan codes and to
// the characters they type in a given key state.
#pragma once

#include "platform/win/keyboard.h"

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// Scan code of a virtual key, virtual key of a scan code, or the unshifted
// character of a virtual key; 0 when there is none.
UINT MapVirtualKeyW(UINT code, UINT map_type);
// The characters the key types with the key state (Shift, Ctrl, Caps Lock):
// the count written to buffer, 0 for none.
int ToUnicode(UINT virtual_key, UINT scan_code, const BYTE* key_state, wchar_t* buffer, int size, UINT flags);
// The same as one or two 8-bit characters in the low and high byte.
int ToAscii(UINT virtual_key, UINT scan_code, const BYTE* key_state, WORD* chars, UINT flags);
