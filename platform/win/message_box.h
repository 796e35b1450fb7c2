// The system message box and beep. The box is a modal Qt message box with
// the Win32 button sets, icons, default buttons and results; a test either
// answers the shown box like a person or installs an answer so that no box
// shows at all.
#pragma once

#include "platform/win/types.h"

#include <functional>
#include <string>

// Button sets (the low four bits of the type).
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_RETRYCANCEL = 0x05;
// Icons (bits 4 to 7).
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
// Default button (bits 8 to 11).
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
// Modality and placement; the stand-in's box is always application-modal.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal message box and answers the button chosen; Esc and the
// close box answer the Cancel button, or OK when it stands alone.
int MessageBoxW(HWND hWnd, const wchar_t* lpText, const wchar_t* lpCaption, UINT uType);

// Sounds the beep of a message type (0xFFFFFFFF: the simple beep).
BOOL MessageBeep(UINT uType);

namespace win {

// What a message box was asked to show.
struct MessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
};

// With an answer installed, MessageBoxW shows nothing and returns what the
// answer returns; an empty function restores the real box.
void SetMessageBoxAnswer(std::function<int(const MessageBoxRequest&)> answer);

// With a hook installed, MessageBeep calls it instead of sounding.
void SetMessageBeepHook(std::function<void(UINT)> hook);

} // namespace win
