// The user's locale as the system sees it: separators, month and day names,
// collation and the ANSI code page. It comes from the environment variable
// LUMORA_LOCALE (for example "pl_PL"; "en_US" when unset), never from the
// machine's own locale, and tests set it explicitly.
#pragma once

#include "platform/win/types.h"

#include <functional>
#include <string>
#include <vector>

// What the system reads of the user's regional settings.
struct UserLocale {
    std::string name;                // "en_US", "pl_PL", ...
    wchar_t decimal_separator = L'.';
    wchar_t thousand_separator = L',';
    std::vector<std::wstring> long_month_names;   // 12, January first
    std::vector<std::wstring> short_month_names;  // 12
    std::vector<std::wstring> long_day_names;     // 7, Sunday first
    std::vector<std::wstring> short_day_names;    // 7
};

// The current user locale (made from the environment on first use).
const UserLocale& GetUserLocale();
// Replaces the user locale by the named one, with ICU's data for it.
void SetUserLocale(const std::string& name);
// Replaces the user locale by a given record (tests that need odd separators).
void SetUserLocale(const UserLocale& locale);
// Called after every change of the user locale (format settings follow it).
void AddUserLocaleListener(std::function<void()> listener);

// Locale ids accepted by CompareStringW; every one means the user locale.
constexpr DWORD LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD LOCALE_SYSTEM_DEFAULT = 0x0800;
// Comparison flags.
constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD SORT_STRINGSORT = 0x00001000;
constexpr DWORD SORT_DIGITSASNUMBERS = 0x00000008;
// Results of CompareStringW.
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// Locale-aware comparison by the user locale's collation; a length of -1
// means up to the terminator. 0 for a null text.
int CompareStringW(DWORD locale, DWORD flags, const wchar_t* a, int a_length, const wchar_t* b, int b_length);
// Natural order: digit runs compare as numbers, letter case is ignored;
// -1, 0 or 1.
int StrCmpLogicalW(const wchar_t* a, const wchar_t* b);

// The system's ANSI code page (Windows-1250) and back; characters without a
// byte become '?'.
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);
