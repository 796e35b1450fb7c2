#include "platform/win/accessibility.h"

namespace {
std::vector<WinEvent> events;
}

void NotifyWinEvent(DWORD event, HWND window, LONG object, LONG child) { events.push_back({event, window, object, child}); }

const std::vector<WinEvent>& win_event_log() { return events; }

void clear_win_event_log() { events.clear(); }
