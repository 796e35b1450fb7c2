// Scroll bar state of a window: the Qt scroll bars a window keeps at its
// edges stand for its Win32 scroll bars.
#pragma once

#include "platform/win/types.h"

constexpr LONG OBJID_HSCROLL = -6;
constexpr LONG OBJID_VSCROLL = -5;
constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;

struct SCROLLBARINFO {
    DWORD cbSize = sizeof(SCROLLBARINFO);
    RECT rcScrollBar;
    int dxyLineButton = 0;
    int xyThumbTop = 0;
    int xyThumbBottom = 0;
    int reserved = 0;
    DWORD rgstate[6] = {};
};

// The horizontal or vertical bar of a window: its screen rectangle, and in
// rgstate[0] STATE_SYSTEM_INVISIBLE when it does not show. FALSE for
// another object or no window.
BOOL GetScrollBarInfo(HWND window, LONG idObject, SCROLLBARINFO* info);
