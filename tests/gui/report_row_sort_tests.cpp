// The preview's row order: stable in both directions, closing rows last,
// numbers by value and texts by collation whatever else a column holds.
#include "gui/report_row_sort.h"

#include "platform/win/locale.h"
#include "report/xls_row.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

xls::Value text(const wchar_t* t)
{
    xls::Value v;
    v.kind = xls::Value::Text;
    v.text = t;
    return v;
}

xls::Value number(double n)
{
    xls::Value v;
    v.kind = xls::Value::Number;
    v.number = n;
    return v;
}

xls::Value yes_no(bool b)
{
    xls::Value v;
    v.AddBool(b);
    return v;
}

// The sort key goes into cells[0] and the tag into the number cell, so a test sorts by the one and
// reads the order from the other.
struct RowSort : ::testing::Test {
    xls::Row root{1};
    // Texts sort by the user's locale, so it is pinned before each test; otherwise the expected
    // text orders would depend on the machine.
    void SetUp() override { SetUserLocale("en_US"); }
    xls::Row* add(xls::Row* parent, xls::Value value, const char* tag)
    {
        auto* row = new xls::Row(1, 0);
        row->cells[0].value = value;
        row->number.value = text(std::wstring(tag, tag + std::char_traits<char>::length(tag)).c_str());
        parent->append_child(row);
        return row;
    }
    // The tags of the rows below root in preorder.
    static std::string order(const xls::Row& top)
    {
        std::string out;
        // next() goes into a row's children before its siblings, so one flat loop covers the tree;
        // starting at first_child leaves top itself out.
        for (const Smp_Node* n = top.first_child; n; n = n->next()) {
            for (wchar_t c : static_cast<const xls::Row*>(n)->number.value.text)
                out += static_cast<char>(c);
            out += ' ';
        }
        return out;
    }
};

TEST_F(RowSort, EqualRowsKeepTheirOrderInBothDirectionsAndClosingRowsStayLast)
{
    xls::Row* group = add(&root, text(L"g"), "G");
    add(group, number(2), "a2");
    add(group, number(1), "b1");
    add(group, number(2), "c2");
    add(group, number(1), "d1");
    // These two pointers mark the closing rows. By value alone, S with its 6 would come first in
    // the descending sort.
    group->summary_row = add(group, number(6), "S");
    group->spacing_row = add(group, xls::Value(), "P");
    add(&root, text(L"f"), "F");

    gui::SortReportRows(&root, 0, true);
    EXPECT_EQ(order(root), "F G b1 d1 a2 c2 S P ");
    // This sorts the result of the ascending call, b1 d1 a2 c2. Turning that around would give c2
    // a2 d1 b1; equal rows must keep their order instead, giving a2 c2 b1 d1.
    gui::SortReportRows(&root, 0, false);
    EXPECT_EQ(order(root), "G a2 c2 b1 d1 S P F ");
}

TEST_F(RowSort, ColumnsOfEveryMixSortByOneOrderInBothDirections)
{
    struct Case {
        const char* column;
        std::vector<std::pair<xls::Value, const char*>> rows;
        std::string ascending;
        std::string descending;
    } cases[] = {
        {"numbers only", {{number(10), "10"}, {number(9), "9"}, {number(100), "100"}}, "9 10 100", "100 10 9"},
        {"texts only", {{text(L"10"), "t10"}, {text(L"9"), "t9"}, {text(L"A"), "A"}}, "t10 t9 A", "A t9 t10"},
        {"numbers with one text",
         {{number(9), "9"}, {number(10), "10"}, {number(100), "100"}, {text(L"n/a"), "na"}},
         "9 10 100 na", "na 100 10 9"},
        {"yes/no with numbers",
         {{yes_no(true), "yes"}, {number(10), "10"}, {yes_no(false), "no"}, {number(9), "9"}},
         "9 10 no yes", "yes no 10 9"},
        {"empty cells", {{number(2), "2"}, {xls::Value(), "e"}, {text(L"x"), "x"}, {number(1), "1"}},
         "e 1 2 x", "x 2 1 e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        for (bool ascending : {true, false}) {
            // Each direction gets a fresh tree, so the second sort starts from the order of the
            // table and not from the first result.
            xls::Row top{1};
            xls::Row* group = add(&top, text(L"g"), "G");
            for (const auto& [value, tag] : c.rows)
                add(group, value, tag);
            // Both closing rows hold keys that would come early in an ascending sort: -1 goes
            // before the positive numbers, and an empty cell before those.
            group->summary_row = add(group, number(-1), "S");
            group->spacing_row = add(group, xls::Value(), "P");
            gui::SortReportRows(&top, 0, ascending);
            EXPECT_EQ(order(top), "G " + (ascending ? c.ascending : c.descending) + " S P ");
        }
    }
}

TEST_F(RowSort, TheCountCellSortsTheCountColumn)
{
    add(&root, number(10), "a");
    add(&root, text(L"9 lives"), "b");
    add(&root, number(9), "c");
    int count = 3;
    // a, b and c get the counts 3, 2 and 1. By cells[0] the ascending order would be c a b, with
    // 9, 10 and the text last, so the expected c b a shows that column -1 reads the count cell.
    for (Smp_Node* n = root.first_child; n; n = n->next_sibling)
        static_cast<xls::Row*>(n)->count.value = number(count--);
    gui::SortReportRows(&root, -1, true);
    EXPECT_EQ(order(root), "c b a ");
}

} // namespace
