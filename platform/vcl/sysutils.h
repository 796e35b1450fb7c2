// Run-time library functions: number and date texts by the format settings,
// the date-time type, and UTF-8 conversion. No Qt.
#pragma once

#include "platform/vcl/system.h"

#include <cstdint>
#include <string>
#include <vector>

// Regional format settings as the run-time library uses them.
struct TFormatSettings {
    wchar_t DecimalSeparator = L'.';
    wchar_t ThousandSeparator = L',';
    std::vector<std::wstring> ShortMonthNames;  // 12, January first
    std::vector<std::wstring> LongMonthNames;   // 12
    std::vector<std::wstring> ShortDayNames;    // 7, Sunday first
    std::vector<std::wstring> LongDayNames;     // 7

    // Settings made from the current user locale.
    static TFormatSettings Create();
    // Settings independent of the locale (".", ",", English names).
    static TFormatSettings Invariant();
};

// The process's format settings; made from the user locale and remade when
// it changes. Code may change fields for a while (and restore them).
extern TFormatSettings FormatSettings;

// Number to text in general form: 15 significant digits, fixed notation for
// magnitudes from 0.00001 with at most 15 integer digits, otherwise
// exponent notation (1E-6, 1.5E20); trailing zeros dropped.
std::wstring FloatToStr(double value);
std::wstring FloatToStr(double value, const TFormatSettings& settings);
// Number to text by a picture format: "0" a digit always shown, "#" a digit
// shown when significant, the first "." the decimal separator (left out when
// no decimal follows it), "," anywhere before it groups thousands, quoted
// text and other characters as they stand. Rounds half away from zero.
std::wstring FormatFloat(const std::wstring& format, double value);
std::wstring FormatFloat(const std::wstring& format, double value, const TFormatSettings& settings);

std::wstring IntToStr(std::int64_t value);
// Decimal (or $-hexadecimal) integer; EConvertError when the text is not one.
int StrToInt(const std::wstring& text);
std::int64_t StrToInt64(const std::wstring& text);
int StrToIntDef(const std::wstring& text, int fallback);
// Number with the settings' decimal separator; EConvertError when the text
// is not one.
double StrToFloat(const std::wstring& text);
double StrToFloat(const std::wstring& text, const TFormatSettings& settings);
bool TryStrToFloat(const std::wstring& text, double& value, const TFormatSettings& settings);

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
// 1 Sunday ... 7 Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// The date part (midnight) of a date-time.
TDateTime DateOf(TDateTime value);
// The current local date and date-time.
TDateTime Date();
TDateTime Now();
// Date-time to text by a pattern: d dd ddd dddd, m mm mmm mmmm, yy yyyy,
// h hh, n nn, s ss (letters in either case; m after h means minutes),
// quoted text and other characters as they stand.
std::wstring FormatDateTime(const std::wstring& format, TDateTime value);
std::wstring FormatDateTime(const std::wstring& format, TDateTime value, const TFormatSettings& settings);

// The folder part of a file name, without the last separator ("/" or "\\").
std::wstring ExtractFileDir(const std::wstring& file_name);
// Makes the folder with every missing parent; true when it exists after.
bool ForceDirectories(const std::wstring& dir);

// Wide text to UTF-8 and back (each malformed part becomes U+FFFD, a
// character that UTF-8 cannot hold becomes "?").
std::string UTF8Encode(const std::wstring& text);
std::wstring UTF8ToString(const std::string& text);
