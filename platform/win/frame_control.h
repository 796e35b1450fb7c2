// DrawFrameControl: the classic (unthemed) faces of push buttons and the
// drop-down arrow button of a combo box, on the GDI stand-in.
#pragma once

#include "platform/win/gdi.h"

constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_FLAT = 0x4000;

// Draws the face of the kind and state over the rectangle; false for a kind
// it does not know.
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);
