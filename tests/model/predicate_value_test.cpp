/*
 * Checks how a value text given to a rule becomes a number, a boolean form and a mask matcher, and
 * how the rule then judges a text, a number or a boolean. SetValue derives the three forms,
 * SetOperation picks the comparison, and the Compare methods use both. Table tests make a fresh
 * rule per row, so no row depends on an earlier one. The user locale outlives the test that
 * changes it, so that test sets en_US at its end.
 */
#include "model/predicate.h"
#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace predicate;

// Characters from 0x80 up become '?', so the result suits failure messages but not comparisons of
// values.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(PredicateValue, ValueFormsFollowTheText)
{
    struct Row {
        const wchar_t* value;
        double number;
        // 1 means true, 0 means false and 2 means neither: "1" gives 1, but "1.0" gives 2 although
        // its number is also 1.
        int boolForm;
    } rows[] = {
        {L"", 0, 2},
        {L"1", 1, 1},
        {L"0", 0, 0},
        {L"TRUE", NoValue, 1},
        {L"Yes", NoValue, 1},
        {L"no", NoValue, 0},
        {L"False", NoValue, 0},
        {L"1.0", 1, 2},
        {L"12,5", 12.5, 2},
        {L"2*3", 6, 2},
        {L"maybe", NoValue, 2},
        {L"wall", NoValue, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Narrow(row.value));
        Name rule;
        // SetValue does nothing when the text equals the current value, and a new rule starts
        // empty. The placeholder makes the empty row a real change as well.
        rule.SetValue(L"placeholder");
        rule.SetValue(row.value);
        EXPECT_EQ(rule.Value, row.value);
        // Plain equality works for rows without a number too, because NoValue compares equal to
        // itself, which a NaN would not.
        EXPECT_EQ(rule.Number, row.number);
        EXPECT_EQ(rule.BoolForm, row.boolForm);
        EXPECT_NE(rule.Matcher, nullptr);
    }
}

TEST(PredicateValue, MatcherIsRebuiltOnlyOnChanges)
{
    Name rule;
    const MaskRegex* empty = rule.Matcher.get();
    ASSERT_NE(empty, nullptr) << "a new rule has the matcher of the empty value";
    rule.SetValue(L"");  // equal to the current value: nothing happens
    EXPECT_EQ(rule.Matcher.get(), empty);

    rule.SetValue(L"wall");
    const MaskRegex* first = rule.Matcher.get();
    ASSERT_NE(first, nullptr);
    rule.SetValue(L"wall");
    EXPECT_EQ(rule.Matcher.get(), first);
    rule.SetOperation(opMatch);  // unchanged
    EXPECT_EQ(rule.Matcher.get(), first);
    rule.SetOperation(opEqual);
    EXPECT_NE(rule.Matcher, nullptr);
    EXPECT_EQ(rule.Operation, opEqual);
}

TEST(PredicateValue, MatchSearchesTheValueAsAMaskAnywhere)
{
    Name rule;  // never set: the empty value matches everything
    EXPECT_TRUE(rule.CompareText(L"wall"));
    // Written straight to the field, past SetOperation; the comparison still follows it, with the
    // matcher of the empty value.
    rule.Operation = opNotMatch;
    EXPECT_FALSE(rule.CompareText(L"wall"));

    rule.SetOperation(opMatch);
    rule.SetValue(L"wall");
    EXPECT_TRUE(rule.CompareText(L"Outer WALL 2"));
    EXPECT_FALSE(rule.CompareText(L"wal"));
    rule.SetValue(L"W*l");  // used as typed, still found anywhere
    EXPECT_TRUE(rule.CompareText(L"a Wall b"));
    rule.SetValue(L"");  // back to the empty value: matches everything
    EXPECT_EQ(rule.Number, 0);
    EXPECT_TRUE(rule.CompareText(L""));
    EXPECT_TRUE(rule.CompareText(L"x"));

    // A value whose mask does not compile matches nothing and never throws.
    rule.SetValue(L"\\[");
    EXPECT_NO_THROW(EXPECT_FALSE(rule.CompareText(L"\\[")));
    rule.SetOperation(opNotMatch);
    EXPECT_TRUE(rule.CompareText(L"\\["));

    // So does a search that gives up on an ambiguous mask.
    rule.SetOperation(opMatch);
    rule.SetValue(L"*a*a*a*a*a*a*a*a*a*a*b");
    // The text has no b, so the mask cannot be satisfied, yet its many stars allow a huge number
    // of ways to split the run of a's.
    EXPECT_NO_THROW(EXPECT_FALSE(rule.CompareText(std::wstring(3000, L'a'))));
}

TEST(PredicateValue, CompareTextByOperation)
{
    // All rows compare with IFCWALL. The ordering operations and the unknown 99 give false for
    // texts, even GreaterEqual on an equal text.
    struct Row {
        int operation;
        const wchar_t* text;
        bool result;
    } rows[] = {
        {opAny, L"anything", true},
        {opEqual, L"IfcWall", true},
        {opEqual, L"IfcWalls", false},
        {opNotEqual, L"ifcwall", false},
        {opNotEqual, L"IfcSlab", true},
        {opMatch, L"xIFCWALLx", true},
        {opNotMatch, L"xIFCWALLx", false},
        {opGreater, L"ZZZ", false},
        {opGreaterEqual, L"IFCWALL", false},
        {opLower, L"A", false},
        {opLowerEqual, L"IFCWALL", false},
        {99, L"IFCWALL", false},
    };
    for (const Row& row : rows) {
        Entity rule;
        rule.SetValue(L"IFCWALL");
        rule.SetOperation(row.operation);
        EXPECT_EQ(rule.CompareText(row.text), row.result)
            << OperationName(row.operation).size() << " " << Narrow(row.text);
    }
    // Case is ignored beyond ASCII too, by the user's locale; accents count.
    SetUserLocale("pl_PL");
    // Under the Polish locale the small letters equal the capitals, while LODZ differs by its
    // missing accents and stroke.
    Entity rule;
    rule.SetValue(L"\u0141\u00d3D\u0179");
    EXPECT_TRUE(rule.CompareText(L"\u0142\u00f3d\u017a"));
    EXPECT_FALSE(rule.CompareText(L"LODZ"));
    SetUserLocale("en_US");
}

TEST(PredicateValue, CompareNumberByOperation)
{
    // NaN fails both Equal and NotEqual, so the two are not opposites; Any still accepts it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equal needs a difference below 0.00001 and NotEqual one above it: with value 0, 0.000009 is
    // equal and 0.0001 is unequal. Match and NotMatch are both false for numbers, even for 10
    // against 10.
    struct Row {
        int operation;
        const wchar_t* value;
        double x;
        bool result;
    } rows[] = {
        {opAny, L"abc", nan, true},
        {opEqual, L"0", 0.000009, true},
        {opEqual, L"0", 0.00001, false},
        {opNotEqual, L"0", 0.00001, false},  // exactly the tolerance: neither
        {opNotEqual, L"0", 0.0001, true},
        {opEqual, L"10", nan, false},
        {opNotEqual, L"10", nan, false},
        {opMatch, L"10", 10, false},
        {opNotMatch, L"10", 10, false},
        {opGreater, L"10", 12, true},
        {opGreater, L"10", 10, false},
        {opGreaterEqual, L"10", 10, true},
        {opLower, L"10", 9, true},
        {opLower, L"10", 10, false},
        {opLowerEqual, L"10", 10, true},
        {opLowerEqual, L"10", nan, false},
        {42, L"10", 10, false},
    };
    for (const Row& row : rows) {
        SimpleProperty rule;
        rule.SetValue(row.value);
        rule.SetOperation(row.operation);
        EXPECT_EQ(rule.CompareNumber(row.x), row.result)
            << row.operation << " " << Narrow(row.value) << " " << row.x;
    }
}

TEST(PredicateValue, CompareBoolByOperation)
{
    // The value's boolean form is compared with b, so "no" equals false. Match, NotMatch and
    // Greater give false even where the two agree.
    struct Row {
        int operation;
        const wchar_t* value;
        bool b;
        bool result;
    } rows[] = {
        {opAny, L"no", false, true},
        {opEqual, L"yes", true, true},
        {opEqual, L"yes", false, false},
        {opEqual, L"no", false, true},
        {opEqual, L"1", true, true},
        {opNotEqual, L"no", true, true},
        {opNotEqual, L"true", true, false},
        {opMatch, L"yes", true, false},
        {opNotMatch, L"yes", true, false},
        {opGreater, L"yes", true, false},
    };
    for (const Row& row : rows) {
        SimpleProperty rule;
        rule.SetValue(row.value);
        rule.SetOperation(row.operation);
        EXPECT_EQ(rule.CompareBool(row.b), row.result) << row.operation << " " << Narrow(row.value);
    }
}

TEST(PredicateValue, WrapInStarsAndNumberOf)
{
    EXPECT_EQ(WrapInStars(L"wall"), L"*wall*");
    EXPECT_EQ(WrapInStars(L"w*ll"), L"w*ll");
    EXPECT_EQ(WrapInStars(L""), L"");
    // The space is dropped as a group separator and the comma is read as the decimal point.
    EXPECT_EQ(NumberOf(L"1 250,5"), 1250.5);
    EXPECT_EQ(NumberOf(L"abc"), NoValue);
    EXPECT_EQ(NumberOf(L""), 0);
}

}  // namespace
