/*
 * Checks the value of a report cell: its text form, how several values gather in it, its order and
 * its hash. Gathering keeps a number or yes/no value as it is while equal values arrive, and turns
 * to a joined text at the first different one. The order is tested against a simple pairwise rule
 * and then through a map keyed by value, the way groups of a column are formed. Text forms depend
 * on the user locale, so the fixture sets it before each test.
 */
#include "report/xls_value.h"

#include "platform/win/locale.h"
#include "tests/report/sheet_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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
    // The sum 0.1 + 0.2 is slightly above 0.3 in binary and must still read 0.3, and 1e-7 vanishes
    // in the rounding to 6 decimals.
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
    // A different number ends the number kind: the cell becomes the text of both, joined by a
    // semicolon.
    value.AddNumber(3);
    EXPECT_EQ(value.kind, Value::Text);
    EXPECT_EQ(value.text, L"2; 3");

    Value texts = Text(L"a");
    texts.AddText(L"b");
    // The new text is compared with the whole cell, by now "a; b", and not with its parts, so the
    // second "a" is added again.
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
    // Rounding serves only the comparison and the text form; the stored number keeps its decimals.
    unrounded.AddNumber(1.23456789);
    EXPECT_EQ(unrounded.number, 1.23456789) << "a first number is kept unrounded";
}

// The plain pairwise rule: values of one kind by value (texts by collation,
// an empty text first), values of different kinds by their text forms. It is
// no strict weak ordering over a mixed column, but where it is consistent the
// order of the sheet must agree with it.
bool PairwiseLess(const Value& a, const Value& b)
{
    auto collate = [](const std::wstring& x, const std::wstring& y) {
        // Empty texts are settled before the system call: an empty one is less than any other, and
        // two empty ones are equal.
        if (x.empty() || y.empty())
            return x.empty() && !y.empty();
        return CompareStringW(LOCALE_USER_DEFAULT, 0, x.c_str(), -1, y.c_str(), -1) == CSTR_LESS_THAN;
    };
    if (a.kind == b.kind) {
        switch (a.kind) {
        case Value::Text: return collate(a.text, b.text);
        case Value::Number:
        // Yes/no values compare through the number field too, with no before yes.
        case Value::Bool: return a.number < b.number;
        default: return false;
        }
    }
    // Mixed kinds can form a circle. By value 9 is less than 10, by text 10 is less than the text
    // "12", and by text "12" is less than 9.
    return collate(a.ToString(), b.ToString());
}

TEST_F(XlsValue, OrderingIsAStrictWeakOrderingThatAgreesWithThePairwiseRuleWhereverThatIsConsistent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The pool mixes texts that read like numbers, texts starting with signs or spaces, numbers
    // equal after rounding, infinities and a NaN, since these are where an order tends to
    // contradict itself.
    const std::vector<Value> pool = {
        Value(), Text(L""), Text(L"a"), Text(L"B"), Text(L"10"), Text(L"9"), Text(L"12"), Text(L"9 lives"),
        Text(L"n/a"), Text(L"#N/A"), Text(L" x"), Text(L"-"), Text(L"-abc"), Text(L"yes"), Number(-12.5),
        Number(-5), Number(-1e-7), Number(0), Number(9), Number(10), Number(10.5), Number(100), Number(12),
        Number(12.0000001), Bool(true), Bool(false), Number(inf), Number(-inf), Number(nan)};
    auto less = [](const Value& a, const Value& b) { return Value::Less(a, b); };
    auto equivalent = [&](const Value& a, const Value& b) { return !less(a, b) && !less(b, a); };
    for (const Value& a : pool) {
        EXPECT_FALSE(less(a, a));
        for (const Value& b : pool)
            for (const Value& c : pool) {
                // Sorting and map lookup need both properties over all triples: less must carry
                // over from a to c, and so must being equivalent.
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << Narrow(a.ToString() + L" < " + b.ToString() + L" < " + c.ToString());
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    EXPECT_TRUE(equivalent(a, c)) << Narrow(a.ToString() + L" ~ " + b.ToString() + L" ~ " + c.ToString());
                }
            }
    }

    // Infinities and the NaN are left out of the comparison with the pairwise rule. A NaN answers
    // false to every comparison, so it would also spoil the sort by number below.
    auto finite = [](const Value& v) { return v.kind != Value::Number || std::isfinite(v.number); };
    // A value of another kind is consistently placed among the numbers when
    // the pairwise rule puts it below a lower part of them and above the rest.
    std::vector<Value> numbers;
    for (const Value& v : pool)
        if (v.kind == Value::Number && finite(v))
            numbers.push_back(v);
    std::sort(numbers.begin(), numbers.end(), [](const Value& a, const Value& b) { return a.number < b.number; });
    // Walks the numbers upwards and lets the state only rise. For the text "12" the number 9 lies
    // above it by text (state 2), but the following 10 lies below it (state 0), so "12" is not
    // consistent.
    auto consistent_among_numbers = [&](const Value& other) {
        int state = 0;  // 0: numbers below it, 1: equal ones, 2: numbers above it
        for (const Value& n : numbers) {
            const int now = PairwiseLess(n, other) ? 0 : PairwiseLess(other, n) ? 2 : 1;
            if (now < state)
                return false;
            state = now;
        }
        return true;
    };
    for (const Value& a : pool)
        for (const Value& b : pool) {
            if (!finite(a) || !finite(b))
                continue;
            const bool mixed_with_number = (a.kind == Value::Number) != (b.kind == Value::Number);
            // This choice matters only when exactly one of the two is a number; it then names the
            // one that is not.
            const Value& other = a.kind == Value::Number ? b : a;
            if (mixed_with_number && !consistent_among_numbers(other))
                continue;
            EXPECT_EQ(less(a, b), PairwiseLess(a, b)) << Narrow(a.ToString() + L" against " + b.ToString());
        }

    // What that leaves out, spelled out: a number and a text of one form stay
    // apart (12 and 12.0000001 both read "12"), number-like texts go after the
    // numbers, and a NaN after every other number.
    EXPECT_TRUE(less(Number(12), Text(L"12")));
    EXPECT_TRUE(less(Number(100), Text(L"12")));
    // By text form "10" would come before 9, so this order comes from placing number-like texts
    // after the numbers.
    EXPECT_TRUE(less(Number(9), Text(L"10")));
    EXPECT_TRUE(less(Number(1e300), Number(nan)));
    EXPECT_TRUE(equivalent(Number(nan), Number(nan)));
    EXPECT_TRUE(equivalent(Value(), Text(L"")));
    // Neither of the two is a number, so their equal text forms make them one group.
    EXPECT_TRUE(equivalent(Bool(true), Text(L"yes")));
}

TEST_F(XlsValue, GroupsOfAColumnComeInOneOrderWhateverItsKinds)
{
    const std::wstring text = L"text";
    // The last case shows that a text need not follow all numbers: "#N/A" lands between -3 and 3,
    // while "n/a" goes after 100.
    struct Case {
        const char* column;
        std::vector<Value> values;
        std::wstring keys;
    } cases[] = {
        {"numbers only", {Number(100), Number(9), Number(10), Number(-2.5), Number(10)}, L"-2.5 9 10 100"},
        {"texts only", {Text(L"b"), Text(L"10"), Text(L"A"), Text(L"9"), Text(L"a")}, L"10 9 a A b"},
        {"numbers with one text", {Number(9), Number(10), Text(L"n/a"), Number(100)}, L"9 10 100 n/a"},
        {"yes/no with numbers", {Bool(true), Number(10), Bool(false), Number(9), Bool(true)}, L"9 10 no yes"},
        {"empty cells", {Number(2), Value(), Text(L"x"), Text(L""), Number(1)}, L"_ 1 2 x"},
        {"a text before the numbers", {Number(-3), Text(L"#N/A"), Number(3)}, L"-3 #N/A 3"},
    };
    for (const Case& c : cases) {
        // Equivalent values share one key, so an empty value and an empty text make a single
        // group, as do repeated numbers.
        std::map<Value, int, xls::ValueLess> groups;
        for (const Value& v : c.values)
            ++groups[v];
        std::wstring keys;
        // An empty key is written as an underscore to stay visible in the joined string.
        for (const auto& [key, count] : groups)
            keys += (keys.empty() ? L"" : L" ") + (key.ToString().empty() ? L"_" : key.ToString());
        EXPECT_EQ(Narrow(keys), Narrow(c.keys)) << c.column;
    }
}

TEST_F(XlsValue, HashesOfEqualValuesAgree)
{
    // The two zeros are equal but differ in their bits, so the hash must not run over the raw
    // number.
    EXPECT_EQ(Value::Hash(Number(0.0), 1), Value::Hash(Number(-0.0), 1));
    EXPECT_EQ(Value::Hash(Number(2.0), 1), Value::Hash(Number(2.0000001), 1));
    // The hash runs over the units of consecutive cells, so ("ab","c") and
    // ("a","bc") collide: merging must compare the values as well.
    EXPECT_EQ(Value::Hash(Text(L"c"), Value::Hash(Text(L"ab"), 1)),
              Value::Hash(Text(L"bc"), Value::Hash(Text(L"a"), 1)));
    // An empty text adds no units and hands the seed back unchanged, whereas an empty value hashes
    // like a single space.
    EXPECT_EQ(Value::Hash(Text(L""), 7), 7u);
    EXPECT_EQ(Value::Hash(Value(), 7), Value::Hash(Text(L" "), 7));
}
