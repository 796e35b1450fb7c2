// The system's stock icons and user-interface parameters as the message box
// asks for them: LoadIconW with the IDI_* ids (32 x 32 pictures drawn here on
// the button face colour), DrawIcon, and SystemParametersInfoW for the
// non-client metrics with the message font.
#pragma once

#include "platform/win/gdi.h"

inline LPCWSTR MAKEINTRESOURCEW(int id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline const LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDI_HAND = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDI_ASTERISK = MAKEINTRESOURCEW(32516);

// A stock icon of the system (instance null); the icon is the system's and is
// never deleted. Null for an unknown id.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// Draws the icon with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;

struct NONCLIENTMETRICSW {
    UINT cbSize = 0;
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONTW lfCaptionFont;
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONTW lfSmCaptionFont;
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONTW lfMenuFont;
    LOGFONTW lfStatusFont;
    LOGFONTW lfMessageFont;
    int iPaddedBorderWidth = 0;
};

// SPI_GETNONCLIENTMETRICS fills a NONCLIENTMETRICSW whose cbSize is set and
// that large; every other request fails.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT win_ini);
