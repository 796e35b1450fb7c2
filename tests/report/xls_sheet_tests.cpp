/*
 * Builds small row trees and checks how a sheet counts them, what a new row holds and how styles
 * spread from a row to its cells. The sheet counts rows once and keeps the number until it is
 * cleared, so rows added after the first count do not show.
 */
#include "report/xls_sheet.h"

#include <gtest/gtest.h>

using xls::Row;
using xls::Sheet;

TEST(XlsSheet, RowCountCountsEveryRowBelowTheRootAndIsCachedUntilCleared)
{
    Sheet sheet;
    EXPECT_EQ(sheet.RowCount(), 0);
    Row* group = static_cast<Row*>(sheet.root.append_child(new Row(2)));
    group->append_child(new Row(2, 7));
    Row* merged = static_cast<Row*>(group->append_child(new Row(2, 8)));
    merged->set_not_expandable(true);
    merged->append_child(new Row(2, 9));
    // The four are the group and rows 7, 8 and 9. The root is not counted.
    EXPECT_EQ(sheet.RowCount(), 4) << "hidden merged rows count too";

    sheet.root.append_child(new Row(2, 10));
    EXPECT_EQ(sheet.RowCount(), 4) << "cached";

    // The root gets cells and a count value of its own, because clearing must reset these as well
    // as drop the child rows.
    sheet.root.cells.resize(3);
    sheet.root.count.value.AddNumber(3);
    sheet.Clear();
    EXPECT_EQ(sheet.root.first_child, nullptr);
    EXPECT_TRUE(sheet.root.cells.empty());
    EXPECT_EQ(sheet.root.count.value.kind, xls::Value::Empty);
    EXPECT_EQ(sheet.RowCount(), 0);
}

TEST(XlsSheet, NewRowsAreExpandedWithUnsetColours)
{
    Row row(3, 42);
    EXPECT_TRUE(row.is_expanded());
    EXPECT_EQ(row.object_id, 42u);
    EXPECT_EQ(row.object_color, xls::NotSet);
    ASSERT_EQ(row.cells.size(), 3u);
    EXPECT_EQ(row.cells[0].user_fill_color, xls::NotSet);
    EXPECT_EQ(row.cells[0].borders.top.style, 0);
}

TEST(XlsSheet, StylesCopyIntoTheCells)
{
    Row row(2);
    row.cells[1].theme_font_color = 0x123456;
    xls::Borders borders;
    borders.top = {2, 0xAA};
    row.number.theme_font_color = 0x777777;
    row.SetStyle(0xC5D9F1, borders);
    // The count cell takes its font colour from the number cell, while the fill comes from the
    // argument.
    EXPECT_EQ(row.count.theme_font_color, 0x777777u);
    EXPECT_EQ(row.count.theme_fill_color, 0xC5D9F1u);
    EXPECT_EQ(row.cells[1].theme_fill_color, 0xC5D9F1u);
    EXPECT_EQ(row.cells[1].theme_font_color, 0x123456u) << "font colours of value cells stay";
    EXPECT_EQ(row.cells[0].borders.top.style, 2);

    row.SetGroupStyle(0xE4CCB8, 0xFFFFFF, borders);
    // Unlike the plain style, the group style replaces the font colour of value cells.
    EXPECT_EQ(row.cells[1].theme_font_color, 0xFFFFFFu);
    EXPECT_EQ(row.count.theme_fill_color, 0xE4CCB8u);
}
