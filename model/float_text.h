// The general float text of numbers, the one text form of every number that
// a rule compares, a report cell shows or a gradient looks up.
#pragma once

#include <string>

namespace objects {

// At most 15 significant digits, trailing zeros and a bare separator
// dropped; exponent notation ("1.5E20", "2E-6") when the magnitude is below
// 0.00001 or has more than 15 digits before the separator; "NAN", "INF" and
// "-INF" for the non-finite values.
std::wstring FloatText(double value, wchar_t decimalSeparator);
// FloatText with the decimal separator of the user's regional settings.
std::wstring FloatText(double value);

} // namespace objects
