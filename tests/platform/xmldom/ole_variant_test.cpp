/*
 * Checks the strictness of OleVariant conversions between texts and typed values. A table of
 * texts, each with a target type and an expected result, runs through Convert, which picks the
 * conversion by name and prints its outcome, so one table serves every type. A row without an
 * expected result must throw EVariantTypeCastError. The later tests start from typed values and
 * check their text forms, the reading back of those forms, and null or out-of-range values. No
 * state is shared between the tests.
 */
#include "platform/xmldom/ole_variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

// One conversion of a text: the expected result as text, or none when the
// conversion must fail.
struct Case {
    const wchar_t* text;
    const char* target;
    std::optional<std::string> expected;
};

// A target other than the four named ones is treated as double, so a mistyped name in the table
// would test the wrong conversion. Conversion errors pass through to the caller, which depends on
// seeing them.
std::string Convert(const OleVariant& value, const std::string& target)
{
    if (target == "bool")
        return value.ToBool() ? "true" : "false";
    if (target == "int")
        return std::to_string(value.ToInt());
    if (target == "uint32")
        return std::to_string(value.ToUInt32());
    if (target == "int64")
        return std::to_string(value.ToInt64());
    if (target == "uint64")
        return std::to_string(value.ToUInt64());
    char buffer[64];
    // Seventeen significant digits tell any two doubles apart, so the comparison is exact: 2.5
    // prints as "2.5", but -1e-7 prints as "-9.9999999999999995e-08", the double nearest to it.
    std::snprintf(buffer, sizeof buffer, "%.17g", value.ToDouble());
    return buffer;
}

TEST(OleVariant, TextConversionsAreStrict)
{
    // Integer rows sit on both sides of a limit: 4294967295 fits uint32, 4294967296 must fail.
    // Surrounding blanks and one leading plus are accepted; a sign alone or trailing characters
    // are not.
    const Case cases[] = {
        {L"true", "bool", "true"},
        {L"False", "bool", "false"},
        {L"TRUE", "bool", "true"},
        {L"1", "bool", "true"},
        {L"0", "bool", "false"},
        {L"-1", "bool", "true"},
        {L"maybe", "bool", std::nullopt},
        {L"yes", "bool", std::nullopt},
        {L"", "bool", std::nullopt},
        {L"truex", "bool", std::nullopt},
        {L"4294967295", "uint32", "4294967295"},
        {L"4294967296", "uint32", std::nullopt},
        {L"99999999999999999999", "uint32", std::nullopt},
        {L"-1", "uint32", std::nullopt},
        {L" 7 ", "uint32", "7"},
        {L"+7", "uint32", "7"},
        {L"12abc", "uint32", std::nullopt},
        {L"0x10", "uint32", std::nullopt},
        {L"1.0", "uint32", std::nullopt},
        {L"", "uint32", std::nullopt},
        {L"+", "uint32", std::nullopt},
        {L"-2147483648", "int", "-2147483648"},
        {L"2147483647", "int", "2147483647"},
        {L"2147483648", "int", std::nullopt},
        {L"-", "int", std::nullopt},
        {L"+-3", "int", std::nullopt},
        {L"18446744073709551615", "uint64", "18446744073709551615"},
        {L"18446744073709551616", "uint64", std::nullopt},
        {L"-9223372036854775808", "int64", "-9223372036854775808"},
        {L"9223372036854775808", "int64", std::nullopt},
        {L"2.5", "double", "2.5"},
        {L"-1e-7", "double", "-9.9999999999999995e-08"},
        {L"3", "double", "3"},
        {L"2,5", "double", std::nullopt},
        {L"abc", "double", std::nullopt},
        {L"inf", "double", std::nullopt},
        {L"nan", "double", std::nullopt},
        {L"1e400", "double", std::nullopt},
        {L"\u00B2", "double", std::nullopt},
    };
    for (const Case& c : cases) {
        OleVariant value(c.text);
        std::string row = std::string(c.target) + " of \"" + std::string(c.text, c.text + wcslen(c.text)) + "\"";
        if (c.expected) {
            // An unexpected error is recorded against its row, and the loop goes on to the
            // remaining rows.
            try {
                EXPECT_EQ(Convert(value, c.target), *c.expected) << row;
            } catch (const EVariantTypeCastError& error) {
                ADD_FAILURE() << row << " failed: " << error.what();
            }
        } else {
            EXPECT_THROW(Convert(value, c.target), EVariantTypeCastError) << row;
        }
    }
}

TEST(OleVariant, ErrorNamesTheTextAndTheType)
{
    try {
        OleVariant(L"maybe").ToBool();
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        // The table expects EVariantTypeCastError for this same text, so the error must be
        // catchable as EConvertError too.
        EXPECT_EQ(error.Message(), L"Could not convert \"maybe\" into a boolean");
    }
}

TEST(OleVariant, TypedValuesHaveTextFormsThatReadBack)
{
    EXPECT_EQ(OleVariant(true).ToText(), L"true");
    EXPECT_EQ(OleVariant(false).ToText(), L"false");
    EXPECT_EQ(OleVariant(std::numeric_limits<std::uint64_t>::max()).ToText(), L"18446744073709551615");
    EXPECT_EQ(OleVariant(-5).ToText(), L"-5");
    EXPECT_EQ(OleVariant(1.5).ToText(), L"1.5");
    EXPECT_EQ(OleVariant().ToText(), L"");
    // Values such as 0.1 and 1.0 / 3.0 have no exact binary form, so equality holds only if the
    // text carries enough digits to restore the same double.
    for (double number : {0.1, 1.0 / 3.0, -2.5e-300, 1e21, 123456789.125}) {
        OleVariant text(OleVariant(number).ToText());
        EXPECT_EQ(text.ToDouble(), number) << number;
    }
    EXPECT_EQ(OleVariant(OleVariant(true).ToText()).ToBool(), true);
}

TEST(OleVariant, NullAndOutOfRangeValuesDoNotConvert)
{
    EXPECT_THROW(OleVariant().ToBool(), EVariantTypeCastError);
    EXPECT_THROW(OleVariant().ToUInt32(), EVariantTypeCastError);
    EXPECT_THROW(OleVariant().ToDouble(), EVariantTypeCastError);
    EXPECT_THROW(OleVariant(-1).ToUInt64(), EVariantTypeCastError);
    EXPECT_THROW(OleVariant(std::uint64_t(1) << 32).ToUInt32(), EVariantTypeCastError);
    // A fraction is refused rather than rounded, while the whole number 4.0 below converts.
    EXPECT_THROW(OleVariant(2.5).ToInt(), EVariantTypeCastError);
    EXPECT_EQ(OleVariant(7u).ToInt(), 7);
    EXPECT_EQ(OleVariant(4.0).ToUInt32(), 4u);
}

} // namespace
