/*
 * Checks the exact characters that doubles turn into: up to fifteen significant digits without
 * trailing zeros, in plain or exponent form, with the decimal separator the caller passes in.
 */
#include "model/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(FloatText, GeneralFormWithFifteenDigits)
{
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {
        {2.5, L"2.5"},
        {3.0, L"3"},
        {0.0, L"0"},
        {-0.0, L"0"},
        {-0.5, L"-0.5"},
        {100.0, L"100"},
        {0.000002, L"2E-6"},
        {0.00001, L"0.00001"},
        {0.0000099999999999999, L"9.9999999999999E-6"},
        {1.5e20, L"1.5E20"},
        {-1.5e-20, L"-1.5E-20"},
        {123456789012345.0, L"123456789012345"},
        {1234567890123456.0, L"1.23456789012346E15"},
        {999999999999999.9, L"1E15"},
        {1.0 / 3.0, L"0.333333333333333"},
        {0.1 + 0.2, L"0.3"},
        {1e-300, L"1E-300"},
        {std::numeric_limits<double>::quiet_NaN(), L"NAN"},
        {std::numeric_limits<double>::infinity(), L"INF"},
        {-std::numeric_limits<double>::infinity(), L"-INF"},
    };
    // Non-zero values below 0.00001 in size take the exponent form, and so do those with more than
    // fifteen digits before the separator. Rounding comes first: 999999999999999.9 becomes 1E15.
    // Negative zero loses its sign.
    for (const auto& c : cases)
        EXPECT_EQ(objects::FloatText(c.value, L'.'), c.text) << "value " << c.value;
}

TEST(FloatText, UsesTheGivenDecimalSeparator)
{
    // The separator changes in both the plain and the exponent form.
    EXPECT_EQ(objects::FloatText(2.5, L','), L"2,5");
    EXPECT_EQ(objects::FloatText(-0.00012, L','), L"-0,00012");
    EXPECT_EQ(objects::FloatText(1.25e-7, L','), L"1,25E-7");
}

} // namespace
