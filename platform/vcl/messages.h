// The message record of the visual classes and the private control
// messages (CM_*, CN_*), on top of the window messages of platform/win.
#pragma once

#include "platform/win/messages.h"

// One message as WndProc sees it; handlers set Result.
struct TMessage {
    // Selects what WParam and LParam mean, so read it before unpacking either of them.
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // Starts at 0, which is the answer to a message when no handler sets anything.
    LRESULT Result = 0;

    // Splits the low 32 bits into two unsigned halves: a WParam of 0x00020005 gives 5 here and 2
    // from WParamHi.
    WORD WParamLo() const { return LOWORD(WParam); }
    WORD WParamHi() const { return HIWORD(WParam); }
    // The halves are unsigned, so a packed coordinate of -1 reads as 65535. Use TWMMouse where the
    // sign matters.
    WORD LParamLo() const { return LOWORD(static_cast<std::uintptr_t>(LParam)); }
    WORD LParamHi() const { return HIWORD(static_cast<std::uintptr_t>(LParam)); }
};

// Views of common messages.
struct TWMKey {
    // A reference, not a copy: the view must not outlive the message, and changes made through it
    // reach the message itself.
    TMessage& m;
    WORD CharCode() const { return static_cast<WORD>(m.WParam); }
    // Replaces the whole WParam, so whatever handles the message next sees the new code. For
    // WM_CHAR, NativeBridge::default_handler compares this value with the character the key made
    // and types the new one if they differ.
    void SetCharCode(WORD code) { m.WParam = code; }
    LPARAM KeyData() const { return m.LParam; }
};

struct TWMMouse {
    TMessage& m;
    // A bit mask, to be tested with flags such as MK_LBUTTON.
    WPARAM Keys() const { return m.WParam; }
    // Keeps the sign of the 16-bit half, so a low word of 0xFFF6 gives -10, as happens when the
    // mouse is left of the origin.
    int XPos() const { return GET_X_LPARAM(m.LParam); }
    int YPos() const { return GET_Y_LPARAM(m.LParam); }
};

constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
// Out of numeric order from here on: 4 lies in the gap below CM_DIALOGKEY. Search the whole list
// before taking an offset, because two messages with the same number can't be told apart.
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 60;

// Messages the parent reflects back to the control that caused them.
constexpr UINT CN_BASE = 0xBC00;
// The original number is kept as an offset: WM_COMMAND is 0x0111, so this is 0xBD11, and
// subtracting CN_BASE gives it back. Messages below WM_USER (0x0400) end at 0xBFFF at most, just
// under the range of registered messages.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
