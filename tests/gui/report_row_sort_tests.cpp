// The preview's row order: stable in both directions, closing rows last,
// mixed kinds ordered by their text forms.
#include "gui/report_row_sort.h"

#include "platform/win/locale.h"
#include "report/xls_row.h"

#include <gtest/gtest.h>

#include <string>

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

struct RowSort : ::testing::Test {
    xls::Row root{1};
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
    group->summary_row = add(group, number(6), "S");
    group->spacing_row = add(group, xls::Value(), "P");
    add(&root, text(L"f"), "F");

    gui::SortReportRows(&root, 0, true);
    EXPECT_EQ(order(root), "F G b1 d1 a2 c2 S P ");
    gui::SortReportRows(&root, 0, false);
    EXPECT_EQ(order(root), "G a2 c2 b1 d1 S P F ");
}

TEST_F(RowSort, MixedKindsAreOrderedByTheirTextFormsAndTheCountCellSortsTheCountColumn)
{
    add(&root, number(10), "n10");
    add(&root, text(L"9 lives"), "t9");
    add(&root, number(9), "n9");
    add(&root, text(L"A"), "tA");
    gui::SortReportRows(&root, 0, true);
    // Numerically 9 < 10; by text "10" < "9" < "9 lives" < "A".
    EXPECT_EQ(order(root), "n10 n9 t9 tA ");

    int count = 3;
    for (Smp_Node* n = root.first_child; n; n = n->next_sibling)
        static_cast<xls::Row*>(n)->count.value = number(count--);
    gui::SortReportRows(&root, -1, true);
    EXPECT_EQ(order(root), "tA t9 n9 n10 ");
}

} // namespace
