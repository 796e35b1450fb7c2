// GUIDs as COM creates and prints them.
#pragma once

#include <cstdint>

#include "platform/win/hresult.h"
#include "platform/win/types.h"

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
};

// Field-wise equality.
bool operator==(const GUID& a, const GUID& b);

// A new random (version 4) GUID.
HRESULT CoCreateGuid(GUID* guid);

// Writes the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper
// case, zero-terminated) and answers the characters written with the zero,
// 39; 0 when the buffer holds fewer than 39 characters.
int StringFromGUID2(const GUID& guid, wchar_t* buffer, int size);

// Reads the registry form (38 characters, braces and hyphens in their
// places, hexadecimal digits in either case); CO_E_CLASSSTRING otherwise.
HRESULT CLSIDFromString(const wchar_t* text, GUID* guid);
