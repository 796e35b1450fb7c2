/*
 * Turns a host value into a kind, a number and a display text, where the number stays as given and
 * only the text is rounded or truncated.
 */
#include "model/object_value.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "model/float_text.h"
#include "base/string_pool.h"
#include "qd/rounding.h"

namespace objects {

namespace {

const wchar_t EmptyText[] = L"";
const property::ValueConverter Converter;

// The integer an integer-kind number stands for: truncated toward zero,
// held to the 64-bit range, 0 for NaN.
std::int64_t TruncatedInteger(double number)
{
    if (std::isnan(number))
        return 0;
    // The limit is 2^63, one above the largest 64-bit integer, which a double cannot hold exactly.
    // Casting a number outside the range is undefined, so both ends are caught before the cast.
    if (number >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (number <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

} // namespace

void Value::Assign(int kind, double number, const wchar_t* text)
{
    Kind = kind;
    switch (kind) {
    case -1:
        Text = EmptyText;
        break;
    case 0:
        Text = text ? text : EmptyText;
        break;
    case 1:
        Number = number;
        // The formatted string is a temporary; the pool supplies a pointer that outlives it, and
        // equal texts share one pointer, which ValueOrder compares.
        Text = QD::g_string_pool.intern(FloatText(round_to_decimals(number, Converter.Precision)).c_str());
        break;
    case 2:
        Number = number;
        Text = QD::g_string_pool.intern(std::to_wstring(TruncatedInteger(number)).c_str());
        break;
    case 3:
        Number = number;
        Text = number == 0.0 ? Converter.FalseText : Converter.TrueText;
        break;
    default:
        break;
    }
}

} // namespace objects
