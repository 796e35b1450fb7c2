/*
 * Turns a double into text by rounding it to scientific digits and an exponent, then laying those
 * digits out in plain or exponent form. The layout is chosen after the rounding, so
 * 999999999999999.9 becomes "1E15".
 */
#include "model/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/win/locale.h"

namespace objects {

namespace {

constexpr int SignificantDigits = 15;

} // namespace

std::wstring FloatText(double value, wchar_t decimalSeparator)
{
    if (std::isnan(value))
        return L"NAN";
    if (std::isinf(value))
        return value < 0 ? L"-INF" : L"INF";
    // Negative zero also compares equal here and loses its sign.
    if (value == 0.0)
        return L"0";

    // Rounded to 15 significant digits: "d.dddddddddddddde[+-]x".
    char buffer[64];
    // One digit before the point and 14 after it make the 15; the sign is put back further down.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, SignificantDigits - 1);
    std::string scientific(buffer, end);
    std::size_t e = scientific.find('e');
    int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.')
            digits.push_back(scientific[i]);
    }
    // Keeps at least one digit, which the layouts below rely on.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::wstring text = value < 0 ? L"-" : L"";
    if (exponent >= -5 && exponent < SignificantDigits) {
        if (exponent < 0) {
            text += L'0';
            text += decimalSeparator;
            // For 0.00001234 the exponent is -5, so four zeros go before the digits 1234.
            text.append(static_cast<std::size_t>(-exponent - 1), L'0');
            text.append(digits.begin(), digits.end());
        } else {
            // The exponent gives the digits before the separator: 1500 has digits "15" and
            // exponent 3, so two zeros fill up to four places, while 12.5 splits "125" after two.
            std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            for (std::size_t i = 0; i < whole; ++i)
                text += i < digits.size() ? static_cast<wchar_t>(digits[i]) : L'0';
            if (digits.size() > whole) {
                text += decimalSeparator;
                text.append(digits.begin() + static_cast<std::ptrdiff_t>(whole), digits.end());
            }
        }
    } else {
        text += static_cast<wchar_t>(digits[0]);
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits.begin() + 1, digits.end());
        }
        text += L'E';
        text += std::to_wstring(exponent);
    }
    return text;
}

std::wstring FloatText(double value)
{
    // The locale is asked on each call, so the text follows the separator it reports at that
    // moment.
    return FloatText(value, GetUserLocale().decimal_separator);
}

} // namespace objects
