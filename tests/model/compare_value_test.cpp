// Typed property values against a rule's value: numbers, yes/no values and
// texts, the way property rules compare them.
#include <gtest/gtest.h>

#include <string>

#include "model/object_value.h"
#include "model/predicate.h"
#include "platform/win/locale.h"

namespace {

using namespace predicate;

objects::Value Text(const wchar_t* text)
{
    objects::Value value;
    value.Assign(0, 0.0, text);
    return value;
}

// The rows below use kind 1 for a real, 2 for an integer and 3 for yes/no; kind 0, a text, is left
// to Text().
objects::Value Typed(int kind, double number)
{
    objects::Value value;
    value.Assign(kind, number, nullptr);
    return value;
}

TEST(CompareValue, TypedValuesAgainstRuleValues)
{
    // Even under this locale, whose decimal sign is a point, the row with 12,5 expects it to equal
    // 12.5.
    SetUserLocale("en_US");
    // Numbers are compared when both sides give one, and 2*3 counts as 6; otherwise both are
    // texts, where greater fails even for abd over abc. The tolerance is 0.00001: a difference of
    // 0.000009 is equal, while 0.00001 itself is neither equal nor unequal.
    const struct {
        const char* row;
        const wchar_t* ruleValue;
        int operation;
        // A yes/no value meets a yes/no word as a truth value, so -2 equals YES. Against the rule
        // value 1 it is a number, so 2 is not equal, and against another word it is the text 1. A
        // real matches by its own digits, 1.23456789, and not by 1.234568.
        objects::Value value;
        bool expected;
    } cases[] = {
        {"any accepts even no value", L"x", opAny, objects::Value(), true},
        {"no value fails", L"", opEqual, objects::Value(), false},
        {"no value fails a match", L"", opMatch, objects::Value(), false},
        {"text number above", L"10", opGreater, Text(L"12"), true},
        {"text no number under greater", L"10", opGreater, Text(L"abc"), false},
        {"expression text", L"6", opEqual, Text(L"2*3"), true},
        {"comma decimal text", L"12.5", opEqual, Text(L"12,5"), true},
        {"text compared as text", L"10", opNotEqual, Text(L"abc"), true},
        {"tolerance edge not equal", L"0", opEqual, Typed(1, 0.00001), false},
        {"tolerance edge not unequal", L"0", opNotEqual, Typed(1, 0.00001), false},
        {"within tolerance", L"0", opEqual, Typed(1, 0.000009), true},
        {"integer as number", L"7", opLowerEqual, Typed(2, 7.0), true},
        {"yes equals true", L"yes", opEqual, Typed(3, 1.0), true},
        {"YES equals true", L"YES", opEqual, Typed(3, -2.0), true},
        {"no does not equal true", L"no", opEqual, Typed(3, 1.0), false},
        {"no not-equals true", L"no", opNotEqual, Typed(3, 1.0), true},
        {"1 compares as number", L"1", opEqual, Typed(3, 1.0), true},
        {"1 compares as number, not as yes", L"1", opEqual, Typed(3, 2.0), false},
        {"maybe compares the text 1", L"maybe", opEqual, Typed(3, 1.0), false},
        {"maybe matches the text 1", L"1*", opMatch, Typed(3, 1.0), true},
        {"match on yes/no with a yes/no word", L"yes", opMatch, Typed(3, 1.0), false},
        {"not match on yes/no with a yes/no word", L"true", opNotMatch, Typed(3, 1.0), false},
        {"real matched by its own digits", L"1.23456789", opMatch, Typed(1, 1.23456789), true},
        {"real not matched by its rounded text", L"1.234568", opMatch, Typed(1, 1.23456789), false},
        {"real as text under a word rule", L"abc", opNotEqual, Typed(1, 2.5), true},
        {"real as text equal", L"wall", opEqual, Typed(1, 2.5), false},
        {"text greater fails for a word rule", L"abc", opGreater, Text(L"abd"), false},
    };
    for (const auto& c : cases) {
        // A new rule for each row keeps the previous row's value from carrying over.
        PropertyValue rule;
        rule.SetOperation(c.operation);
        rule.SetValue(c.ruleValue);
        EXPECT_EQ(rule.CompareValue(c.value), c.expected) << c.row;
    }
}

TEST(CompareValue, ANeverSetValueComparesAsTheEmptiedOne)
{
    PropertyValue unset;
    PropertyValue emptied;
    // Setting a word first makes sure that emptying also resets whatever SetValue derived from it.
    emptied.SetValue(L"wall");
    emptied.SetValue(L"");
    for (int operation : {opEqual, opNotEqual, opMatch, opNotMatch, opGreater, opLowerEqual}) {
        unset.SetOperation(operation);
        emptied.SetOperation(operation);
        for (const objects::Value& value : {Typed(2, 0.0), Typed(1, 2.5), Text(L"anything"), Text(L"")})
            EXPECT_EQ(unset.CompareValue(value), emptied.CompareValue(value)) << operation;
    }
    // The loop left another operation set. An empty rule value equals the number 0 here, although
    // a value that was never assigned fails the same comparison in the table above.
    emptied.SetOperation(opEqual);
    EXPECT_TRUE(emptied.CompareValue(Typed(2, 0.0))) << "the empty text is the number 0";
    // As a mask, the empty text lets a non-empty text through.
    emptied.SetOperation(opMatch);
    EXPECT_TRUE(emptied.CompareValue(Text(L"anything")));
}

} // namespace
