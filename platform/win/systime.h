// The local wall-clock time as the Windows API hands it out.
#pragma once

#include "platform/win/types.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;      // 1 to 12
    WORD wDayOfWeek = 0;  // 0 Sunday to 6 Saturday
    WORD wDay = 0;        // 1 to 31
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// The current local date and time.
void GetLocalTime(SYSTEMTIME* time);
