// Code-page conversions of the control library, which keeps narrow texts in
// Windows-1250 (the system's ANSI code page). The in-place conversions never
// lengthen the text.
#pragma once

#include <string>

// ISO-8859-2 to Windows-1250 in place, terminator included; returns the text.
char* iso2_to_w1250(char* text);
// UTF-8 to Windows-1250 in place for the Polish letters and a few signs;
// returns the text (null stays null). A sequence cut short by the end of the
// text ends the conversion.
char* utf8_to_w1250(char* text);
// Windows-1250 Polish letters to UTF-8; the output must hold twice the
// source's length plus one bytes.
void w1250_to_utf8(const char* source, char* output);

// One Windows-1250 byte as a character, and back ('?' when the character has
// no byte in the code page).
wchar_t w1250_char_to_wide(unsigned char byte);
char wide_char_to_w1250(wchar_t c);
// Whole texts between wide and Windows-1250.
std::wstring w1250_to_wide(const std::string& text);
std::string wide_to_w1250(const std::wstring& text);
// Lower case of a Windows-1250 byte.
unsigned char w1250_to_lower(unsigned char byte);
