/*
 * Rounds by dividing by the step, taking the floor and multiplying back, and counts decimals in
 * typed text so that a caller can pick a matching precision.
 */
#include "qd/rounding.h"

#include "platform/win/locale.h"

#include <cmath>
#include <cwchar>

namespace {

// Indexed by the number of decimals, so max_decimals must stay the last valid index.
const double rounding_steps[] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};

constexpr int max_decimals = 6;

} // namespace

double round_to_step(double value, double step)
{
    bool negative = value < 0;
    double magnitude = negative ? -value : value;
    // The excess over 0.5 makes up for binary fractions: 0.285 / 0.01 can come out just under 28.5
    // and still gives 29, hence 0.29. The step must not be 0.
    double result = std::floor(magnitude / step + 0.5000001) * step;
    return negative ? -result : result;
}

double round_to_decimals(double value, int decimals)
{
    // Callers pass 0 to 6; anything else is held to that range.
    if (decimals < 0)
        decimals = 0;
    if (decimals > max_decimals)
        decimals = max_decimals;
    return round_to_step(value, rounding_steps[decimals]);
}

int decimals_in_text(const wchar_t* text, wchar_t decimal_separator)
{
    if (!text)
        return 0;
    // A zero separator is not searched for, because wcschr would then find the terminator.
    const wchar_t* separator = decimal_separator ? std::wcschr(text, decimal_separator) : nullptr;
    if (!separator)
        separator = std::wcschr(text, L'.');
    if (!separator)
        return 0;
    int count = 0;
    // Stops at the first non-digit: "2.5 mm" gives 1 and "3.14159265" gives 6.
    for (const wchar_t* p = separator + 1; count < max_decimals && *p >= L'0' && *p <= L'9'; ++p)
        ++count;
    return count;
}

int decimals_in_text(const wchar_t* text) { return decimals_in_text(text, GetUserLocale().decimal_separator); }
