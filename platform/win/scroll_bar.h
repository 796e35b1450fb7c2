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

// The scroll information of a window's own bars (SetScrollInfo).
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Sets the fields of fMask on the horizontal (0) or vertical (1) bar of a
// window and returns the new position. The bar shows while its range holds
// more than a page (nMax - nMin + 1 > nPage) and hides otherwise, which
// changes the window's client area: the window then gets WM_SIZE with its
// new client size. Using a bar sends WM_HSCROLL or WM_VSCROLL (scroll code
// in the low word, the thumb position in the high word) to the window.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// The fields of fMask of a bar set by SetScrollInfo; FALSE when the window
// has no such bar.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
