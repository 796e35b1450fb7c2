/*
 * Checks two number helpers against tables: one rounds a double to a given number of decimals, the
 * other counts the decimals written in a text. The last part changes the user locale, which is
 * shared state, to show which separator is looked for first.
 */
#include "qd/rounding.h"

#include "platform/win/locale.h"

#include <gtest/gtest.h>

TEST(Rounding, RoundToDecimalsTable)
{
    struct Row {
        double value;
        int decimals;
        double expected;
    };
    // Halves go away from zero for both signs. With 6 decimals, 1.0000005 scales to 1000000.5 and
    // rounds up, while 1.0000004 scales to 1000000.4 and rounds down.
    const Row rows[] = {
        {2.345, 2, 2.35},
        {-2.345, 2, -2.35},
        {0.5, 0, 1},
        {-0.5, 0, -1},
        {2.4999999, 0, 3},  // within 1e-7 below the halfway point
        {2.4999, 0, 2},
        {1.0000004, 6, 1.0},
        {1.0000005, 6, 1.000001},
        {0.0, 3, 0.0},
        {123.456789, 1, 123.5},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(round_to_decimals(row.value, row.decimals), row.expected)
            << row.value << " to " << row.decimals;
}

TEST(Rounding, DecimalsInText)
{
    struct Row {
        const wchar_t* text;
        wchar_t separator;
        int decimals;
    };
    // The count stops at 6 although the first text has seven decimals, and it ends at the first
    // character that is no digit.
    const Row rows[] = {
        {L"1.2345678", L'.', 6},
        {L"12", L'.', 0},
        {L"1,25", L',', 2},
        {L"1.25", L',', 2},  // "." is searched when the separator is missing
        {L"3.14 m", L'.', 2},
        {L"5.", L'.', 0},
        {L"", L'.', 0},
        {nullptr, L'.', 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(decimals_in_text(row.text, row.separator), row.decimals)
            << (row.text ? row.text : L"(null)");

    // Without a separator argument the user locale's is searched first.
    UserLocale comma;
    comma.decimal_separator = L',';
    SetUserLocale(comma);
    EXPECT_EQ(decimals_in_text(L"1,25"), 2);
    EXPECT_EQ(decimals_in_text(L"1.25"), 2);
    EXPECT_EQ(decimals_in_text(L"1.5,25"), 2);  // the locale's separator wins
    // Under en_US the dot is found first in "1.5,25", and counting ends at the comma, which gives
    // 1 instead of 2.
    SetUserLocale("en_US");
    EXPECT_EQ(decimals_in_text(L"1.5,25"), 1);
}
