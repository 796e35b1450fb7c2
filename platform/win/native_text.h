// Wide texts and the native (UTF-8) byte texts of file names, environment
// variables and program arguments.
#pragma once

#include <string>

// UTF-8 of a wide text; null gives the empty text.
std::string native_from_wide(const wchar_t* text);
std::string native_from_wide(const std::wstring& text);
// Wide text of UTF-8 bytes; a malformed byte becomes U+FFFD.
std::wstring wide_from_native(const char* text);
std::wstring wide_from_native(const std::string& text);
