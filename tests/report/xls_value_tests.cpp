#include "report/xls_value.h"

#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using xls::Value;

namespace {

Value Text(const std::wstring& text)
{
    Value value;
    value.AddText(text);
    return value;
}

Value Number(double number)
{
    Value value;
    value.AddNumber(number);
    return value;
}

Value Bool(bool yes)
{
    Value value;
    value.AddBool(yes);
    return value;
}

class XlsValue : public ::testing::Test {
protected:
    void SetUp() override { SetUserLocale("en_US"); }
};

}  // namespace

TEST_F(XlsValue, TextForms)
{
    struct Case {
        Value value;
        std::wstring expected;
    } cases[] = {
        {Value(), L""},
        {Text(L"wall"), L"wall"},
        {Number(0.1 + 0.2), L"0.3"},
        {Number(1e-7), L"0"},
        {Number(-2.5), L"-2.5"},
        {Number(12), L"12"},
        {Bool(true), L"yes"},
        {Bool(false), L"no"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.ToString(), c.expected) << "expected " << std::string(c.expected.begin(), c.expected.end());
}

TEST_F(XlsValue, DecimalSeparatorOfTheUserLocale)
{
    SetUserLocale("pl_PL");
    EXPECT_EQ(Number(2.5).ToString(), L"2,5");
    SetUserLocale("en_US");
}

TEST_F(XlsValue, GatheringValuesInOneCell)
{
    Value value = Number(2.0);
    value.AddNumber(2.0000001);
    EXPECT_EQ(value.kind, Value::Number) << "equal after rounding to 6 decimals";
    EXPECT_EQ(value.number, 2.0);
    value.AddNumber(3);
    EXPECT_EQ(value.kind, Value::Text);
    EXPECT_EQ(value.text, L"2; 3");

    Value texts = Text(L"a");
    texts.AddText(L"b");
    texts.AddText(L"a");
    EXPECT_EQ(texts.text, L"a; b; a") << "only a whole equal text is recognised";

    Value mixed = Number(5);
    mixed.AddText(L"x");
    EXPECT_EQ(mixed.text, L"5; x");
    mixed.AddBool(true);
    EXPECT_EQ(mixed.text, L"5; x; yes");

    Value yes = Bool(true);
    yes.AddBool(true);
    EXPECT_EQ(yes.kind, Value::Bool);
    yes.AddBool(false);
    EXPECT_EQ(yes.text, L"yes; no");

    Value unrounded;
    unrounded.AddNumber(1.23456789);
    EXPECT_EQ(unrounded.number, 1.23456789) << "a first number is kept unrounded";
}

TEST_F(XlsValue, OrderingByKindAndByText)
{
    EXPECT_TRUE(Value::Less(Number(9), Number(10)));
    EXPECT_FALSE(Value::Less(Number(10), Number(9)));
    EXPECT_TRUE(Value::Less(Text(L"10"), Text(L"9"))) << "texts by collation";
    EXPECT_TRUE(Value::Less(Text(L""), Text(L"a")));
    EXPECT_FALSE(Value::Less(Value(), Value()));
    EXPECT_TRUE(Value::Less(Text(L"a"), Text(L"B"))) << "collation, not code units";

    // A number and a text of the same form are one key.
    EXPECT_FALSE(Value::Less(Number(12), Text(L"12")));
    EXPECT_FALSE(Value::Less(Text(L"12"), Number(12)));
    EXPECT_FALSE(Value::Less(Bool(true), Text(L"yes")));
    EXPECT_FALSE(Value::Less(Value(), Text(L"")));
}

TEST_F(XlsValue, MixedColumnsAreOrderedByTextForm)
{
    // Numbers and texts in one column: ordering by kind would not be a strict
    // weak ordering (9 < 10 numerically, "10" < "9" as texts, "10" == 10).
    std::vector<Value> column = {Number(10), Text(L"9"), Number(9), Text(L"10"), Value(), Bool(true)};
    Value::OrderChooser chooser;
    for (const Value& v : column)
        chooser.Add(v);
    ASSERT_EQ(chooser.Result(), Value::Order::ByText);

    xls::ValueLess less{chooser.Result()};
    std::map<Value, int, xls::ValueLess> groups(less);
    for (const Value& v : column)
        ++groups[v];
    std::vector<std::wstring> keys;
    for (const auto& [key, count] : groups)
        keys.push_back(key.ToString() + L"x" + std::to_wstring(count));
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"x1", L"10x2", L"9x2", L"yesx1"}));

    // The ordering is irreflexive and transitive over every triple.
    for (const Value& a : column) {
        EXPECT_FALSE(less(a, a));
        for (const Value& b : column)
            for (const Value& c : column)
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
    }

    Value::OrderChooser numbers;
    numbers.Add(Number(1));
    numbers.Add(Value());
    numbers.Add(Number(2));
    EXPECT_EQ(numbers.Result(), Value::Order::ByKind) << "empty cells do not make a column mixed";
}

TEST_F(XlsValue, HashesOfEqualValuesAgree)
{
    EXPECT_EQ(Value::Hash(Number(0.0), 1), Value::Hash(Number(-0.0), 1));
    EXPECT_EQ(Value::Hash(Number(2.0), 1), Value::Hash(Number(2.0000001), 1));
    // The hash runs over the units of consecutive cells, so ("ab","c") and
    // ("a","bc") collide: merging must compare the values as well.
    EXPECT_EQ(Value::Hash(Text(L"c"), Value::Hash(Text(L"ab"), 1)),
              Value::Hash(Text(L"bc"), Value::Hash(Text(L"a"), 1)));
    EXPECT_EQ(Value::Hash(Text(L""), 7), 7u);
    EXPECT_EQ(Value::Hash(Value(), 7), Value::Hash(Text(L" "), 7));
}
