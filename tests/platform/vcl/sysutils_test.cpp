/*
 * Checks the conversions between text and numbers, dates and UTF-8 against fixed tables and edge
 * values. The number and date functions read shared format settings that SetUserLocale fills, so a
 * test that switches to Polish affects later calls until the locale is set again; the fixture does
 * that before and after each test. Passing a TFormatSettings object to a conversion bypasses the
 * shared one.
 */
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class SysUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { SetUserLocale("en_US"); }
    void TearDown() override { SetUserLocale("en_US"); }
};

TEST_F(SysUtilsTest, FloatToStrGeneralForm)
{
    // Results are rounded to 15 significant digits, so 0.1 + 0.2 prints as 0.3. The exponent form
    // starts at 1E15 on the large side and below 0.00001 on the small side; negative zero loses
    // its sign.
    struct Row {
        double value;
        const wchar_t* text;
    } rows[] = {
        {2.5, L"2.5"},
        {3.0, L"3"},
        {0.0, L"0"},
        {-0.0, L"0"},
        {-2.25, L"-2.25"},
        {1.0 / 3.0, L"0.333333333333333"},
        {2.0 / 3.0, L"0.666666666666667"},
        {0.1 + 0.2, L"0.3"},
        {0.00001, L"0.00001"},
        {0.000002, L"2E-6"},
        {-0.0000015, L"-1.5E-6"},
        {123456789012345.0, L"123456789012345"},
        {1e15, L"1E15"},
        {1.5e20, L"1.5E20"},
        {1234.5678, L"1234.5678"},
        {std::numeric_limits<double>::max(), L"1.79769313486232E308"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FloatToStr(row.value), row.text) << "value " << row.value;
}

TEST_F(SysUtilsTest, FormatSettingsFollowTheLocaleAndCanBeChangedForAWhile)
{
    SetUserLocale("pl_PL");
    EXPECT_EQ(FloatToStr(2.5), L"2,5");
    EXPECT_EQ(FormatFloat(L"0.########", 1.5), L"1,5");
    // The separator is changed in the shared settings, so the next call without explicit settings
    // already uses it.
    FormatSettings.DecimalSeparator = L'.';
    EXPECT_EQ(FloatToStr(2.5), L"2.5");
    SetUserLocale("en_US");
    EXPECT_EQ(FloatToStr(2.5, TFormatSettings::Invariant()), L"2.5");
}

TEST_F(SysUtilsTest, FormatFloatPictures)
{
    // A 0 forces a digit and a # shows one if needed. Ties round away from zero: 0.125 is exact in
    // binary and gives 0.13. 99.999 rounds to 100.00 under "0.0#", and the optional last zero is
    // dropped. A value that rounds to zero has no minus sign.
    struct Row {
        const wchar_t* format;
        double value;
        const wchar_t* text;
    } rows[] = {
        {L"0.########", 1.0 / 3.0, L"0.33333333"},
        {L"0.########", 1.5, L"1.5"},
        {L"0.########", 2.0, L"2"},
        {L"0.########", -0.000000001, L"0"},
        {L"0.00", 0.125, L"0.13"},
        {L"0.00", -0.125, L"-0.13"},
        {L"0.00", 2.0, L"2.00"},
        {L"#.##", 0.5, L".5"},
        {L"000", 7.0, L"007"},
        {L"0", 1234.5, L"1235"},
        {L"#,##0.00", 1234567.891, L"1,234,567.89"},
        {L"#,##0", 999.0, L"999"},
        {L"0.0 'kg'", 12.34, L"12.3 kg"},
        {L"0.0#", 99.999, L"100.0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatFloat(row.format, row.value), row.text) << "format " << row.format << " value " << row.value;
}

TEST_F(SysUtilsTest, TextToNumbers)
{
    EXPECT_EQ(StrToInt(L"-42"), -42);
    EXPECT_EQ(StrToInt(L"$1F"), 31);
    EXPECT_EQ(StrToInt64(L"-9223372036854775808"), INT64_MIN);
    EXPECT_THROW(StrToInt(L"12a"), EConvertError);
    // One more than the largest 32-bit integer: overflow throws instead of wrapping to a negative
    // number.
    EXPECT_THROW(StrToInt(L"2147483648"), EConvertError);
    EXPECT_THROW(StrToInt(L""), EConvertError);
    EXPECT_EQ(StrToIntDef(L"x", 5), 5);
    EXPECT_DOUBLE_EQ(StrToFloat(L"1.25"), 1.25);
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = L',';
    // Blanks around the number are ignored and the exponent is applied: -1.5 times 100 is -150.
    // With a comma set, a point is no longer accepted.
    EXPECT_DOUBLE_EQ(StrToFloat(L" -1,5e2 ", comma), -150.0);
    EXPECT_THROW(StrToFloat(L"1.5", comma), EConvertError);
    EXPECT_THROW(StrToFloat(L"inf"), EConvertError);
    // Caught by hand because both the wide message and the narrow what() have to carry the text,
    // quoting the rejected input.
    try {
        StrToFloat(L"abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), L"'abc' is not a valid floating point value");
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST_F(SysUtilsTest, DatesCountDaysFrom1899)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    int y, m, d;
    // Encoding must undo decoding across the range, from the first day of year 1 to the last of
    // 9999. 45351 is 29 February 2024, and the values around 0 cross the sign change.
    for (int days : {-693593, -1, 0, 1, 36526, 45351, 2958465}) {
        DecodeDate(days, y, m, d);
        EXPECT_EQ(EncodeDate(y, m, d), days) << days;
    }
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);  // a Monday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    // Day -6, a Sunday: a plain remainder of a negative day number would be negative, so this
    // covers dates before the start.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);
    TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(13, 7, 9, 250);
    int h, n, s, ms;
    DecodeTime(t, h, n, s, ms);
    // Packs the time into one number, 13 07 09 250, to check four parts at once. The time is a
    // fraction of a day, so the milliseconds must survive rounding.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 130709250);
    EXPECT_EQ(DateOf(t), EncodeDate(2024, 3, 5));
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
}

TEST_F(SysUtilsTest, FormatDateTimePatterns)
{
    SetUserLocale("pl_PL");
    TDateTime date = EncodeDate(2024, 1, 5) + EncodeTime(9, 4, 0, 0);
    // The meaning of mm depends on its place: a month in "dd/mm/yyyy", but minutes right after an
    // hour, so "h:mm" gives 9:04. Letter case does not matter and quoted text is copied as it is.
    struct Row {
        const wchar_t* format;
        const wchar_t* text;
    } rows[] = {
        {L"D.MM.YY", L"5.01.24"},
        {L"D MMM YY", L"5 sty 24"},
        {L"D MMMM YYYY", L"5 styczeń 2024"},
        {L"dd/mm/yyyy hh:nn", L"05/01/2024 09:04"},
        {L"h:mm", L"9:04"},
        {L"dddd", L"piątek"},
        {L"'day' d", L"day 5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatDateTime(row.format, date), row.text) << row.format;
}

TEST_F(SysUtilsTest, Utf8RoundTripAndMalformedInput)
{
    std::wstring text = L"zażółć \U0001F600 €";
    EXPECT_EQ(UTF8ToString(UTF8Encode(text)), text);
    EXPECT_EQ(UTF8Encode(L"€"), "\xE2\x82\xAC");
    // A lead byte without its continuation becomes one replacement character.
    EXPECT_EQ(UTF8ToString("a\xC3"), L"a\xFFFD");
    // An overlong zero is rejected byte by byte, and the valid x after it survives. The encoded
    // surrogate below likewise gives three replacements for three bytes.
    EXPECT_EQ(UTF8ToString("\xC0\x80x"), L"\xFFFD\xFFFDx");
    EXPECT_EQ(UTF8ToString("\xED\xA0\x80"), L"\xFFFD\xFFFD\xFFFD");
    // A lone surrogate has no UTF-8 form, so encoding puts a question mark in its place.
    EXPECT_EQ(UTF8Encode(std::wstring(1, static_cast<wchar_t>(0xD800))), "?");
}

}  // namespace
