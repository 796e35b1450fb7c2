/*
 * Converts numbers, dates and text to and from each other, following either given format settings
 * or the global FormatSettings. Number output goes through a decimal digit string with a separate
 * point position, so rounding and layout work on characters, not on binary fractions. Dates are
 * doubles counting days from 1899-12-30 with the time as the fraction; they pass through a day
 * count based on 1970 to reach the calendar. The overloads without settings read the global at
 * each call, and that global is replaced whenever the user locale changes.
 */
#include "platform/vcl/sysutils.h"

#include "platform/win/locale.h"
#include "platform/win/utf8.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwctype>

namespace {

TFormatSettings from_locale(const UserLocale& locale)
{
    TFormatSettings settings;
    settings.DecimalSeparator = locale.decimal_separator;
    settings.ThousandSeparator = locale.thousand_separator;
    settings.ShortMonthNames = locale.short_month_names;
    settings.LongMonthNames = locale.long_month_names;
    settings.ShortDayNames = locale.short_day_names;
    settings.LongDayNames = locale.long_day_names;
    return settings;
}

// Fills the format settings from the user locale once the program starts,
// and again after every change of the locale.
bool follow_user_locale()
{
    FormatSettings = TFormatSettings::Create();
    // The listener replaces the whole structure, so changes a program made to FormatSettings by
    // hand are lost when the locale changes.
    AddUserLocaleListener([] { FormatSettings = TFormatSettings::Create(); });
    return true;
}

// The decimal digits of |value| (no leading zeros, at least one digit) and
// the position of the decimal point relative to the first digit: value =
// 0.d1d2d3... * 10^point.
struct Digits {
    std::string digits;
    int point = 0;
    bool zero() const { return digits.empty(); }
};

// Lets printf do the binary to decimal conversion and picks its output apart. 1234.5 with 15
// digits prints as 1.23450000000000e+03, which becomes digits "12345" and point 4. The sign is
// dropped, so callers must add it themselves.
Digits digits_of(double value, int significant)
{
    Digits out;
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", significant - 1, std::fabs(value));
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            out.digits.push_back(*p);
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Scientific notation has one digit before the point and this form has none, hence one more
    // than the exponent.
    out.point = exponent + 1;
    // Trailing zeros carry no value. Stripping them also leaves zero with no digits at all, which
    // is what zero() tests.
    while (!out.digits.empty() && out.digits.back() == '0')
        out.digits.pop_back();
    if (out.digits.empty())
        out.point = 0;
    return out;
}

// Rounds the digits half away from zero so that at most `decimals` digits
// stand after the point.
void round_to(Digits& d, int decimals)
{
    if (d.zero())
        return;
    // Number of leading digits that survive. 99.96 to one decimal has digits "9996" and point 2,
    // so 3 are kept.
    int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The first digit lies at least one place below the rounding digit, so the value rounds to
    // zero: 0.004 to one decimal gives -1 here. Exactly 0 must go on, because 0.06 still rounds up
    // to 0.1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries leftwards through the nines. In the 99.96 case "999" turns into "000" and the
        // carry runs off the front.
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            // The carry becomes a new leading digit and the point moves with it: "1000" with point
            // 3, which is 100. When no digits were kept, this is also what creates the single "1".
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    // Restores the form digits_of delivers: no trailing zeros, and no digits for zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.point = 0;
}

// The digit at position k of the number (k = 0 is the first digit after
// the point, negative k the integer digits: -1 ones, -2 tens, ...).
char digit_at(const Digits& d, int k)
{
    // For 123.4 the point is 3, so k = -1 reads index 2, the "3", and k = 0 reads the "4".
    // Positions outside the stored digits are zeros, which pads on both sides.
    int index = d.point + k;
    if (index < 0 || index >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

std::wstring widen(const std::string& ascii)
{
    // Widens char by char, which is right only for ASCII; callers pass digits.
    return std::wstring(ascii.begin(), ascii.end());
}

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d)
{
    // Counts years from March, so that January and February belong to the year before and a leap
    // day falls at the very end of its year.
    y -= m <= 2;
    // Eras are blocks of 400 years, each with the same 146097 days. The adjustment makes the
    // division round down for negative years, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months are renumbered from March = 0 to February = 11; the 153/5 formula then yields the
    // days before each month without a table. 1 January gives month 10 and day 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, so 1970-01-01 itself returns 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day)
{
    // Inverts days_from_civil step by step: back to the March-based origin, then era, year of era,
    // day of year and month.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far before dividing by 365; otherwise the last days of a
    // long span would land in the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their calendar year back
    // here.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Days from 1970-01-01 to 1899-12-30.
constexpr std::int64_t kDateDelta = -25569;

std::int64_t unix_days(TDateTime value)
{
    // Truncates toward zero rather than down, because the fraction of a negative value still
    // counts forward in time: -1.25 is day -1, 1899-12-29, at 06:00.
    return static_cast<std::int64_t>(std::trunc(value)) + kDateDelta;
}

std::wstring two_digits(int n)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d", n);
    return text;
}

const std::wstring& name_at(const std::vector<std::wstring>& names, int index)
{
    static const std::wstring empty;
    // Locale lists may be short or empty; a missing name gives an empty text instead of an
    // out-of-range access. The result refers into the caller's list, so it lives no longer than
    // that list.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : empty;
}

[[noreturn]] void not_a_number(const std::wstring& text, const wchar_t* what)
{
    throw EConvertError(L"'" + text + L"' is not a valid " + what);
}

}  // namespace

// Constant-initialized, so code that runs before the locale is read sees
// "." and ",".
constinit TFormatSettings FormatSettings;
// Exists only for its initializer, which hooks up the locale during static initialization.
// FormatSettings is constant-initialized and therefore ready earlier, so nothing overwrites what
// is stored here.
static const bool following_user_locale = follow_user_locale();

TFormatSettings TFormatSettings::Create()
{
    return from_locale(GetUserLocale());
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings settings;
    settings.ShortMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun", L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    settings.LongMonthNames = {L"January", L"February", L"March", L"April", L"May", L"June", L"July",
                               L"August", L"September", L"October", L"November", L"December"};
    // Starts with Sunday, to match DayOfWeek(value) - 1 as the index.
    settings.ShortDayNames = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    settings.LongDayNames = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
    return settings;
}

std::wstring FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings);
}

std::wstring FloatToStr(double value, const TFormatSettings& settings)
{
    if (std::isnan(value))
        return L"NAN";
    if (std::isinf(value))
        return value < 0 ? L"-INF" : L"INF";
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives 0.3.
    constexpr int kPrecision = 15;
    Digits d = digits_of(value, kPrecision);
    // Also catches negative zero, which gets no minus sign.
    if (d.zero())
        return L"0";
    std::wstring out;
    if (value < 0)
        out.push_back(L'-');
    const int count = static_cast<int>(d.digits.size());
    // Fixed notation down to 0.00001 (point -4) and up to 15 integer digits.
    if (d.point >= -4 && d.point <= kPrecision) {
        // The point is at or before the first digit, so zeros fill the gap: 0.00123 has digits
        // "123" and point -2, giving "0", the separator, "00" and "123".
        if (d.point <= 0) {
            out += L'0';
            out += settings.DecimalSeparator;
            out.append(static_cast<std::size_t>(-d.point), L'0');
            out += widen(d.digits);
        } else {
            // Stripped trailing zeros come back here: 1200 is stored as "12" with point 4.
            for (int i = 0; i < d.point; ++i)
                out += i < count ? static_cast<wchar_t>(d.digits[static_cast<std::size_t>(i)]) : L'0';
            if (count > d.point) {
                out += settings.DecimalSeparator;
                out += widen(d.digits.substr(static_cast<std::size_t>(d.point)));
            }
        }
        return out;
    }
    out += static_cast<wchar_t>(d.digits[0]);
    if (count > 1) {
        out += settings.DecimalSeparator;
        out += widen(d.digits.substr(1));
    }
    out += L'E';
    // One digit stands before the separator, so the exponent is one less than the point: 1.5e20
    // has point 21 and ends in E20.
    out += std::to_wstring(d.point - 1);
    return out;
}

std::wstring FormatFloat(const std::wstring& format, double value)
{
    return FormatFloat(format, value, FormatSettings);
}

std::wstring FormatFloat(const std::wstring& format, double value, const TFormatSettings& settings)
{
    if (std::isnan(value))
        return L"NAN";
    if (std::isinf(value))
        return value < 0 ? L"-INF" : L"INF";
    // The picture's placeholders: integer ones before the first ".",
    // decimal ones after it.
    int int_places = 0, int_zero_from = -1, dec_places = 0, dec_zeros = 0;
    bool grouping = false, seen_point = false;
    // The first pass only measures the picture, because rounding and the number of digits shown
    // must be known before any output. The second pass below must skip quoted text and recognize
    // placeholders in the same way.
    for (std::size_t i = 0; i < format.size(); ++i) {
        wchar_t c = format[i];
        if (c == L'"' || c == L'\'') {
            std::size_t end = format.find(c, i + 1);
            // An unclosed quote runs to the end of the picture; setting i to its size ends the
            // loop.
            i = end == std::wstring::npos ? format.size() : end;
        } else if (c == L'.' && !seen_point) {
            seen_point = true;
        } else if (c == L',' && !seen_point) {
            grouping = true;
        } else if (c == L'0' || c == L'#') {
            if (seen_point) {
                ++dec_places;
                // Remembers the last "0", so every decimal up to it is mandatory: "0.0#" has 2
                // places, of which 1 is always shown.
                if (c == L'0')
                    dec_zeros = dec_places;
            } else {
                // Only the first "0" matters, since all integer places to its right are mandatory
                // too.
                if (c == L'0' && int_zero_from < 0)
                    int_zero_from = int_places;
                ++int_places;
            }
        }
    }
    // "#,##0" has 4 places and its first "0" at index 3, so at least 1 integer digit is shown.
    const int min_int_digits = int_zero_from < 0 ? 0 : int_places - int_zero_from;
    // Seventeen digits are enough to identify a double, so rounding to the picture starts from
    // nearly the full value rather than from one already cut to 15 digits.
    Digits d = digits_of(value, 17);
    round_to(d, dec_places);
    // Decided after rounding, so that -0.004 in "0.00" comes out as "0.00" without a minus.
    const bool negative = value < 0 && !d.zero();
    const int int_digits = std::max(d.point, 0);
    const int shown_int = std::max(int_digits, min_int_digits);
    // Decimals shown: the significant ones, at least the required zeros.
    int shown_dec = std::max(static_cast<int>(d.digits.size()) - d.point, 0);
    // 1.5 in "0.00" has one decimal but two mandatory ones, so 2 are shown; in "0.##" it is 1.
    shown_dec = std::max(std::min(shown_dec, dec_places), dec_zeros);

    std::wstring out;
    if (negative)
        out.push_back(L'-');
    int int_seen = 0, dec_seen = 0;
    seen_point = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        wchar_t c = format[i];
        if (c == L'"' || c == L'\'') {
            std::size_t end = format.find(c, i + 1);
            std::size_t stop = end == std::wstring::npos ? format.size() : end;
            out.append(format, i + 1, stop - i - 1);
            i = stop;
        } else if (c == L'.' && !seen_point) {
            seen_point = true;
            // With no decimals to show the separator goes too: 12 in "0.##" gives "12".
            if (shown_dec > 0)
                out += settings.DecimalSeparator;
        } else if (c == L',' && !seen_point) {
            // Grouping is applied to the digits; the comma itself is not shown.
        } else if ((c == L'0' || c == L'#') && !seen_point) {
            // The first integer placeholder takes every digit beyond the
            // picture's count; each later one stands for one digit position.
            int first_pos, last_pos;
            if (int_seen == 0) {
                // 1234567 in "#,##0" has 7 digits for 4 places, so this placeholder writes
                // positions 7 down to 4 and the remaining three write 3, 2 and 1.
                first_pos = std::max(shown_int, int_places);
                last_pos = int_places - 1;
            } else {
                first_pos = int_places - int_seen;
                last_pos = first_pos - 1;
            }
            for (int pos = first_pos; pos > last_pos; --pos) {
                // pos counts integer positions from the right, 1 for the ones.
                if (pos > shown_int)
                    continue;
                out += static_cast<wchar_t>(digit_at(d, -pos));
                // A separator follows positions 4, 7, 10 and so on, giving 1,234,567 in the
                // example above. It comes after a digit that was written, so skipped places leave
                // no stray separators.
                if (grouping && pos > 1 && (pos - 1) % 3 == 0)
                    out += settings.ThousandSeparator;
            }
            ++int_seen;
        } else if (c == L'0' || c == L'#') {
            // dec_seen doubles as the digit's position after the point, the k of digit_at, which
            // supplies zeros for mandatory places beyond the stored digits.
            if (dec_seen < shown_dec)
                out += static_cast<wchar_t>(digit_at(d, dec_seen));
            ++dec_seen;
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring IntToStr(std::int64_t value)
{
    return std::to_wstring(value);
}

std::int64_t StrToInt64(const std::wstring& text)
{
    std::size_t i = 0;
    // Only leading spaces are skipped; a trailing one fails as a non-digit in the loop.
    while (i < text.size() && text[i] == L' ')
        ++i;
    bool negative = false;
    // The sign comes before the base prefix, so "-$10" is -16.
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    int base = 10;
    if (i < text.size() && text[i] == L'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    // Rejects texts with no digits left, such as "", "-" or "$".
    if (i >= text.size())
        not_a_number(text, L"integer value");
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        int digit = c >= L'0' && c <= L'9' ? c - L'0'
                    : base == 16 && c >= L'a' && c <= L'f' ? c - L'a' + 10
                    : base == 16 && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                            : -1;
        if (digit < 0)
            not_a_number(text, L"integer value");
        // Tests before multiplying, so the unsigned value cannot wrap. The bound is 2^63, one more
        // than the largest positive result, because the most negative value has that magnitude.
        if (magnitude > (0x8000000000000000ULL - static_cast<unsigned>(digit)) / static_cast<unsigned>(base))
            not_a_number(text, L"integer value");
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // A magnitude of exactly 2^63 is valid only with a minus sign.
    if (!negative && magnitude > 0x7FFFFFFFFFFFFFFFULL)
        not_a_number(text, L"integer value");
    // Negates while still unsigned, since negating 2^63 as a signed number would overflow.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

int StrToInt(const std::wstring& text)
{
    std::int64_t value = StrToInt64(text);
    // Hexadecimal is held to the same range: "$FFFFFFFF" is 4294967295 and fails, it does not
    // become -1.
    if (value < INT32_MIN || value > INT32_MAX)
        not_a_number(text, L"integer value");
    return static_cast<int>(value);
}

int StrToIntDef(const std::wstring& text, int fallback)
{
    // Values outside the int range also end in the fallback, because StrToInt reports them with
    // the same exception.
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return fallback;
    }
}

bool TryStrToFloat(const std::wstring& text, double& value, const TFormatSettings& settings)
{
    std::string ascii;
    std::size_t begin = text.find_first_not_of(L' ');
    std::size_t end = text.find_last_not_of(L' ');
    if (begin == std::wstring::npos)
        return false;
    for (std::size_t i = begin; i <= end; ++i) {
        wchar_t c = text[i];
        // Maps the separator of the settings to the "." given to strtod. When the separator is a
        // comma, a "." in the text is refused, and so are thousand separators other than the
        // decimal one.
        if (c == settings.DecimalSeparator)
            ascii.push_back('.');
        else if ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'e' || c == L'E')
            ascii.push_back(static_cast<char>(c));
        else
            return false;
    }
    // strtod would also take "inf", hexadecimal and the C locale's own
    // separator; the filter above leaves it only plain decimal texts.
    char* stop = nullptr;
    double result = std::strtod(ascii.c_str(), &stop);
    // The filter lets through misplaced signs and exponents such as "1-2" or "1e"; requiring
    // strtod to consume everything rejects them. The caller's value stays untouched on failure.
    if (stop != ascii.c_str() + ascii.size())
        return false;
    value = result;
    return true;
}

double StrToFloat(const std::wstring& text)
{
    return StrToFloat(text, FormatSettings);
}

double StrToFloat(const std::wstring& text, const TFormatSettings& settings)
{
    double value = 0;
    if (!TryStrToFloat(text, value, settings))
        not_a_number(text, L"floating point value");
    return value;
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // With 0 days, no day number can be valid in a month that does not exist.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // Moves the origin from 1970 back to 1899-12-30: 1970-01-01 gives 0 + 25569.
    value = static_cast<double>(days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime value = 0;
    if (!TryEncodeDate(year, month, day, value))
        throw EConvertError(L"Invalid argument to date encode");
    return value;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw EConvertError(L"Invalid argument to time encode");
    // Builds the milliseconds since midnight and divides by those in a day: 18:00 gives 0.75. The
    // double literals keep the arithmetic out of int.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    civil_from_days(unix_days(value), year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond)
{
    // The fraction is taken without its sign, matching unix_days: -1.25 decodes to 06:00 on day
    // -1.
    double fraction = std::fabs(value - std::trunc(value));
    long long ms = std::llround(fraction * 86400000.0);
    // Rounding can reach a full day just before midnight. DecodeDate has no part in that rounding,
    // so the time stops at 23:59:59.999 instead of showing hour 24 on the old date.
    if (ms >= 86400000)
        ms = 86399999;
    millisecond = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime value)
{
    // 1970-01-01 was a Thursday (index 4 counted from Sunday).
    std::int64_t index = (unix_days(value) + 4) % 7;
    // The remainder of a negative count is negative in C++. 1899-12-30 gives -25565 % 7 = -1,
    // moved to 6, so the result is 7, Saturday.
    if (index < 0)
        index += 7;
    return static_cast<int>(index) + 1;
}

TDateTime DateOf(TDateTime value)
{
    return std::trunc(value);
}

TDateTime Now()
{
    using namespace std::chrono;
    // Read once, so that the seconds and the milliseconds below belong to the same instant.
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // A leap second may be reported as 60, which EncodeTime refuses; it is held at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms);
}

TDateTime Date()
{
    return DateOf(Now());
}

std::wstring FormatDateTime(const std::wstring& format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings);
}

std::wstring FormatDateTime(const std::wstring& format, TDateTime value, const TFormatSettings& settings)
{
    int year, month, day, hour, minute, second, ms;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, ms);
    std::wstring out;
    // Tells minutes from months for "m": an "h" field sets it and the next short "m" field uses it
    // up, so in "hh:mm dd/mm" the first "mm" is minutes and the second the month.
    bool after_hour = false;
    for (std::size_t i = 0; i < format.size();) {
        wchar_t c = format[i];
        if (c == L'"' || c == L'\'') {
            std::size_t end = format.find(c, i + 1);
            std::size_t stop = end == std::wstring::npos ? format.size() : end;
            out.append(format, i + 1, stop - i - 1);
            // Passes the closing quote. After an unclosed one this lies beyond the end, and the
            // loop stops.
            i = stop + 1;
            continue;
        }
        wchar_t lower = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        std::size_t run = 1;
        // Gathers equal letters regardless of case, so "Dd" counts as "dd".
        while (i + run < format.size() && std::towlower(static_cast<wint_t>(format[i + run])) == static_cast<wint_t>(lower))
            ++run;
        switch (lower) {
        case L'd':
            // Letters beyond the longest form are not swallowed, since i advances by the reduced
            // run: "ddddd" gives the long day name followed by the day number.
            run = std::min<std::size_t>(run, 4);
            if (run == 1)
                out += std::to_wstring(day);
            else if (run == 2)
                out += two_digits(day);
            else
                out += name_at(run == 3 ? settings.ShortDayNames : settings.LongDayNames, DayOfWeek(value) - 1);
            break;
        case L'm':
            run = std::min<std::size_t>(run, 4);
            // Three or four letters are month names even right after an hour, and they leave the
            // flag set.
            if (after_hour && run <= 2) {
                out += run == 1 ? std::to_wstring(minute) : two_digits(minute);
                after_hour = false;
            } else if (run == 1) {
                out += std::to_wstring(month);
            } else if (run == 2) {
                out += two_digits(month);
            } else {
                out += name_at(run == 3 ? settings.ShortMonthNames : settings.LongMonthNames, month - 1);
            }
            break;
        case L'y':
            // The run is not capped here, so three or more letters all yield one four-digit year.
            if (run <= 2) {
                out += two_digits(year % 100);
            } else {
                wchar_t text[16];
                std::swprintf(text, 16, L"%04d", year);
                out += text;
            }
            break;
        case L'h':
            run = std::min<std::size_t>(run, 2);
            out += run == 1 ? std::to_wstring(hour) : two_digits(hour);
            after_hour = true;
            break;
        case L'n':
            run = std::min<std::size_t>(run, 2);
            out += run == 1 ? std::to_wstring(minute) : two_digits(minute);
            break;
        case L's':
            run = std::min<std::size_t>(run, 2);
            out += run == 1 ? std::to_wstring(second) : two_digits(second);
            break;
        default:
            // Copies from the picture itself, which keeps the original case of letters that are no
            // field.
            out.append(format, i, run);
            break;
        }
        i += run;
    }
    return out;
}

std::string UTF8Encode(const std::wstring& text)
{
    return win::ToUtf8(text);
}

std::wstring UTF8ToString(const std::string& text)
{
    return win::FromUtf8(text);
}

std::wstring ExtractFileDir(const std::wstring& file_name)
{
    // Accepts both kinds of slash. "a/b/c" gives "a/b", "/a" gives "/", and a name without a slash
    // gives an empty text, which ForceDirectories refuses.
    std::size_t slash = file_name.find_last_of(L"/\\");
    if (slash == std::wstring::npos)
        return std::wstring();
    // The root folder keeps its separator.
    return file_name.substr(0, slash == 0 ? 1 : slash);
}

bool ForceDirectories(const std::wstring& dir)
{
    if (dir.empty())
        return false;
    std::filesystem::path path(UTF8Encode(dir));
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The outcome is judged by whether the folder is there now, because create_directories also
    // returns false when it already existed. The error_code overloads report failures without
    // throwing.
    return std::filesystem::is_directory(path, error);
}
