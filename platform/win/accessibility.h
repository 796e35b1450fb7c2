// Accessibility events and object ids: NotifyWinEvent records every event in
// a log that tests and assistive tools read.
#pragma once

#include "platform/win/window.h"

#include <vector>

constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;
constexpr int ROLE_SYSTEM_WINDOW = 9;
constexpr DWORD STATE_SYSTEM_FOCUSED = 0x4;
constexpr DWORD STATE_SYSTEM_FOCUSABLE = 0x100000;

struct WinEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};

void NotifyWinEvent(DWORD event, HWND window, LONG object, LONG child);
// The events raised so far, oldest first.
const std::vector<WinEvent>& win_event_log();
void clear_win_event_log();
