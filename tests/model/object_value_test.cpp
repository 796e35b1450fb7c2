/*
 * Checks how objects::Value turns a kind plus a number or host text into display text, and how a
 * PropertyMap orders and finds its entries. The value tests call Assign and then read Kind, Number
 * and Text side by side, because one call may change some of them and leave the others. They share
 * a fixture that fixes the user locale, on which the decimal separator of number texts depends.
 */
#include "model/object_value.h"

#include <gtest/gtest.h>

#include <string>

#include "model/object_info.h"
#include "platform/win/locale.h"

namespace {

class ObjectValue : public ::testing::Test {
protected:
    // The locale outlives a single test, so it is set on both sides: here against whatever ran
    // before, and in TearDown so that the comma of one test doesn't reach the next.
    void SetUp() override { SetUserLocale("en_US"); }
    void TearDown() override { SetUserLocale("en_US"); }
};

TEST_F(ObjectValue, NumberTexts)
{
    // Kind 1 rounds to six decimals and drops trailing zeros, so 0.0000004 ends as 0 without a
    // sign, while 0.000002 survives as 2E-6. Kind 2 cuts toward zero (-7.9 gives -7) and stops at
    // the largest 64-bit integer for 1e30. Kind 3 says yes to every nonzero number listed,
    // negative or fractional.
    const struct {
        int kind;
        double number;
        const wchar_t* text;
    } cases[] = {
        {1, 2.5, L"2.5"},
        {1, 3.0, L"3"},
        {1, 0.1234567, L"0.123457"},
        {1, 0.0000004, L"0"},
        {1, -0.0000004, L"0"},
        {1, 0.000002, L"2E-6"},
        {1, 1.5e20, L"1.5E20"},
        {1, 1.23456749, L"1.234567"},
        {1, 1.2345675, L"1.234568"},
        {1, -1.2345675, L"-1.234568"},
        {2, 7.9, L"7"},
        {2, -7.9, L"-7"},
        {2, 3e9, L"3000000000"},
        {2, 1e30, L"9223372036854775807"},
        {3, 0.0, L"no"},
        {3, 1.0, L"yes"},
        {3, -1.0, L"yes"},
        {3, 0.5, L"yes"},
    };
    for (const auto& c : cases) {
        objects::Value value;
        value.Assign(c.kind, c.number, nullptr);
        EXPECT_STREQ(value.Text, c.text) << "kind " << c.kind << ", number " << c.number;
        EXPECT_EQ(value.Number, c.number) << "the number is kept unrounded";
        EXPECT_EQ(value.Kind, c.kind);
    }
}

TEST_F(ObjectValue, NumberTextsUseTheUserDecimalSeparator)
{
    UserLocale comma = GetUserLocale();
    comma.decimal_separator = L',';
    SetUserLocale(comma);
    objects::Value value;
    value.Assign(1, 2.5, nullptr);
    EXPECT_STREQ(value.Text, L"2,5");
}

TEST_F(ObjectValue, TextsArePooledOrTakenAsGiven)
{
    objects::Value first;
    objects::Value second;
    first.Assign(1, 12.25, nullptr);
    second.Assign(2, 12.25, nullptr);
    objects::Value third;
    // Rounded to six decimals this is 12.25 again, so two different numbers meet in one text.
    third.Assign(1, 12.2500001, nullptr);
    EXPECT_EQ(first.Text, third.Text) << "equal number texts share one pooled text";
    EXPECT_STREQ(second.Text, L"12");

    const wchar_t* host = L"IfcWall";
    objects::Value text;
    text.Assign(0, 5.0, host);
    // Addresses are compared here, not characters: the host's text must stay alive for as long as
    // the value is read.
    EXPECT_EQ(text.Text, host) << "a host text is kept, not copied";
    EXPECT_EQ(text.Number, 0.0) << "a text value keeps the number it held";
    // A null host text becomes an empty string, so Text can be read without a null check.
    text.Assign(0, 0.0, nullptr);
    EXPECT_STREQ(text.Text, L"");
}

TEST_F(ObjectValue, NoValueAndUnknownKinds)
{
    objects::Value value;
    value.Assign(1, 4.5, nullptr);
    value.Assign(-1, 9.0, L"ignored");
    EXPECT_EQ(value.Kind, -1);
    EXPECT_STREQ(value.Text, L"");
    EXPECT_EQ(value.Number, 4.5) << "kind -1 keeps the number it held";

    value.Assign(3, 1.0, nullptr);
    // An unknown kind replaces Kind alone; text and number still come from the kind 3 call before
    // it.
    value.Assign(7, 2.0, L"x");
    EXPECT_EQ(value.Kind, 7);
    EXPECT_STREQ(value.Text, L"yes");
    EXPECT_EQ(value.Number, 1.0);
}

// The gathered-property order: by name, then by set with the empty set
// first; "any set" finds a name whatever its set.
TEST(PropertyOrder, NameThenSetAndAnySetLookups)
{
    objects::PropertyMap map;
    auto add = [&](const wchar_t* set, const wchar_t* name) {
        objects::Property property;
        property.SetName = set;
        property.PropertyName = name;
        map.emplace(objects::PropertyKey{set, name}, property);
    };
    add(L"Pset_WallCommon", L"Width");
    add(L"Dimensions", L"Width");
    add(L"", L"Area");
    add(L"Dimensions", L"Height");
    // As UTF-16 this character begins with D83D, which is below FF21; compared as whole code
    // points, 1F600 would come after it.
    add(L"B", L"\U0001F600");
    add(L"A", L"\uFF21");

    std::wstring order;
    for (const auto& [key, property] : map)
        order += std::wstring(key.PropertyName) + L"/" + key.SetName + L" ";
    EXPECT_EQ(order, L"Area/ Height/Dimensions Width/Dimensions Width/Pset_WallCommon \U0001F600/B \uFF21/A ")
        << "a character beyond U+FFFF sorts as its surrogates, before U+FF21";

    auto find = [&](const wchar_t* set, const wchar_t* name) -> std::wstring {
        auto found = objects::FindProperty(map, set, name);
        return found == map.end() ? L"none" : std::wstring(found->second.SetName) + L"/" + found->second.PropertyName;
    };
    // Two sets hold a Width; without a set the first in map order wins, and Dimensions sorts
    // before Pset_WallCommon.
    EXPECT_EQ(find(L"", L"Width"), L"Dimensions/Width");
    EXPECT_EQ(find(nullptr, L"Height"), L"Dimensions/Height");
    EXPECT_EQ(find(L"Pset_WallCommon", L"Width"), L"Pset_WallCommon/Width");
    EXPECT_EQ(find(L"Other", L"Width"), L"none");
    EXPECT_EQ(find(L"Other", L"Area"), L"/Area") << "a property outside any set matches every set";
    EXPECT_EQ(find(L"", L"Depth"), L"none");
    // A prefix sorts right beside the full name, yet only the whole name may match.
    EXPECT_EQ(find(L"", L"Widt"), L"none");
}

} // namespace
