/*
 * Checks how object rows are arranged into a numbered tree of groups with counts, sums, colours,
 * and summary or spacing rows. Most tests add columns to the fixture's report, then rows, then run
 * the arranging steps and compare the tree as indented text. Columns must come first, because a
 * row takes its width from the column count. What the text leaves out, such as the root row,
 * colours and borders, is read from the rows directly. The group order test builds its own reports
 * and stops after grouping.
 */
#include "report/exporter.h"
#include "tests/report/sheet_dump.h"

#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <variant>

using exporter::Exporter;

namespace {

using Cell = std::variant<std::monostate, double, std::wstring>;

// A report over hand-made object rows, arranged as a build arranges them.
class Arrangement : public ::testing::Test {
protected:
    // Number texts such as 112.5 and the collation of texts depend on the locale, so it is fixed
    // before each test.
    void SetUp() override { SetUserLocale("en_US"); }

    exporter::Column* AddColumn(const std::wstring& name, bool grouping = false, bool aggregation = false)
    {
        auto* column = report.Columns.Add(new exporter::Column);
        column->Name = name;
        column->Grouping = grouping;
        column->Aggregation = aggregation;
        return column;
    }

    // Object ids count from 1 in the order of the calls, so RowOfObject(3) means the third row
    // added. A monostate cell leaves its value empty. There must not be more cells than columns,
    // as they are written by index.
    void AddRow(std::initializer_list<Cell> cells)
    {
        auto* row = new xls::Row(report.Columns.Count(), ++next_id);
        std::size_t i = 0;
        for (const Cell& cell : cells) {
            if (const double* number = std::get_if<double>(&cell))
                row->cells[i].value.AddNumber(*number);
            else if (const std::wstring* text = std::get_if<std::wstring>(&cell))
                row->cells[i].value.AddText(*text);
            ++i;
        }
        report.ObjectRows.push_back(row);
    }

    // The order matters: the grouping columns are collected before GroupRows splits by them from
    // level 0, and counting, summing, numbering and mapping then work on the tree it has built.
    // The empty prefix makes the outermost numbers "1" and "2" rather than extending a parent's
    // number.
    std::string Arrange()
    {
        report.PrepareSheetColumns();
        report.CollectGroupingColumns();
        report.GroupRows(&report.Sheet.root, report.ObjectRows, 0);
        exporter::CountRows(&report.Sheet.root);
        report.ComputeSums();
        exporter::NumberRows(&report.Sheet.root, L"");
        report.MapObjectRows();
        return DumpSheet(report.Sheet);
    }

    Exporter report;
    std::uint64_t next_id = 0;
};

}  // namespace

TEST_F(Arrangement, TwoGroupingLevelsWithCountsSumsAndNumbers)
{
    AddColumn(L"Storey", true);
    AddColumn(L"Entity", true);
    AddColumn(L"Name");
    AddColumn(L"Area", false, true);
    AddRow({L"Level 1", L"IfcWall", L"W1", 10.0});
    AddRow({L"Level 0", L"IfcWall", L"W2", 5.0});
    AddRow({L"Level 1", L"IfcSlab", L"S1", 100.0});
    AddRow({L"Level 1", L"IfcWall", L"W3", 2.5});
    // Groups are sorted by key, so Level 0 comes first although it was added second, while W1 and
    // W3 keep their input order. Counts are of object rows, not subgroups. Level 1 sums to 10 +
    // 2.5 + 100 = 112.5.
    EXPECT_EQ(Arrange(),
              "1 (1) [Level 0|||5]\n"
              "  1.1 (1) [Level 0|IfcWall||5]\n"
              "    1.1.1 [Level 0|IfcWall|W2|5]\n"
              "2 (3) [Level 1|||112.5]\n"
              "  2.1 (1) [Level 1|IfcSlab||100]\n"
              "    2.1.1 [Level 1|IfcSlab|S1|100]\n"
              "  2.2 (2) [Level 1|IfcWall||12.5]\n"
              "    2.2.1 [Level 1|IfcWall|W1|10]\n"
              "    2.2.2 [Level 1|IfcWall|W3|2.5]\n");
    // The dump starts below the root, so the overall count and the total of 112.5 + 5 are checked
    // here.
    EXPECT_EQ(report.Sheet.root.count.value.number, 4);
    EXPECT_EQ(report.Sheet.root.cells[3].value.number, 117.5) << "grand total on the root";
    EXPECT_EQ(report.Sheet.root.cells[3].theme_fill_color, exporter::TotalColor);
    EXPECT_EQ(report.RowOfObject(3)->cells[2].value.text, L"S1");
}

TEST_F(Arrangement, ThemeColoursOfTheGroupLevels)
{
    report.Theme = 1;
    AddColumn(L"A", true);
    AddColumn(L"B", true);
    AddRow({L"a", L"b"});
    Arrange();
    const auto* outer = report.Sheet.root.FirstChild();
    const auto* inner = outer->FirstChild();
    EXPECT_EQ(outer->cells[0].theme_fill_color, 0xE4CCB8u);
    EXPECT_EQ(inner->cells[0].theme_fill_color, 0xF1E6DCu);
    EXPECT_EQ(outer->number.borders.top.style, 2);
    EXPECT_EQ(outer->number.borders.top.color, report.ThemeColor(4));
    // Border colours follow the level as well: the outer group takes theme colour 4, the inner one
    // 2.
    EXPECT_EQ(inner->number.borders.left.color, report.ThemeColor(2));
    EXPECT_TRUE(outer->cells[0].bold);
    EXPECT_FALSE(outer->cells[1].bold) << "only the levels up to its own";
    EXPECT_EQ(report.Sheet.root.number.theme_fill_color, exporter::TotalColor);
}

TEST_F(Arrangement, SixLevelsGiveAWhiteFontOnTheOutermost)
{
    report.Theme = 1;
    for (int i = 0; i < 6; ++i)
        AddColumn(L"L" + std::to_wstring(i), true);
    // One row under six grouping columns gives a single chain of nested groups.
    AddRow({L"a", L"b", L"c", L"d", L"e", L"f"});
    Arrange();
    // Levels count from the innermost group outwards, so this is level 6. Levels 6 and 5 have a
    // white font, and level 4 goes back to 0.
    const auto* outer = report.Sheet.root.FirstChild();
    EXPECT_EQ(outer->cells[0].theme_fill_color, 0x624024u);
    EXPECT_EQ(outer->cells[0].theme_font_color, 0xFFFFFFu);
    EXPECT_EQ(outer->FirstChild()->cells[0].theme_font_color, 0xFFFFFFu) << "level 5";
    EXPECT_EQ(outer->FirstChild()->FirstChild()->cells[0].theme_font_color, 0u) << "level 4";
    EXPECT_EQ(report.ThemeColor(8), 0xFFFFFFu);
    report.Theme = 5;
    EXPECT_EQ(report.ThemeColor(1), xls::NotSet);
}

TEST_F(Arrangement, GroupOrderByNumbersTextsAndMixedColumns)
{
    auto number = [](double n) { xls::Value v; v.AddNumber(n); return v; };
    auto text = [](const wchar_t* t) { xls::Value v; v.AddText(t); return v; };
    auto yes_no = [](bool b) { xls::Value v; v.AddBool(b); return v; };
    // The expected text lists each group's key followed by a space, so an empty key shows as a
    // lone space. Equal keys share a group: 10, 9, 10 gives "9 10 ". Numbers sort by value, but
    // texts collate, which puts "10" before "9". In the mixed case the empty key comes first, then
    // the numbers 9 and 10, then the texts "9" and "abc".
    struct Case {
        const char* name;
        std::vector<xls::Value> keys;
        std::string groups;
    } cases[] = {
        {"numbers", {number(10), number(9), number(10)}, "9 10 "},
        {"texts collate", {text(L"10"), text(L"9")}, "10 9 "},
        {"numbers with one text", {number(9), number(10), number(100), text(L"n/a")}, "9 10 100 n/a "},
        {"yes/no after the numbers", {yes_no(true), number(10), yes_no(false), number(9)}, "9 10 no yes "},
        {"a number and a text of one form stay apart", {number(12), text(L"12")}, "12 12 "},
        {"mixed kinds", {number(10), text(L"9"), number(9), text(L"abc"), xls::Value()}, " 9 10 9 abc "},
    };
    for (const Case& c : cases) {
        Exporter fresh;
        auto* column = fresh.Columns.Add(new exporter::Column);
        column->Grouping = true;
        for (const xls::Value& key : c.keys) {
            // The rows can share one id, since objects are not mapped to rows here.
            auto* row = new xls::Row(1, 1);
            row->cells[0].value = key;
            fresh.ObjectRows.push_back(row);
        }
        fresh.PrepareSheetColumns();
        fresh.CollectGroupingColumns();
        fresh.GroupRows(&fresh.Sheet.root, fresh.ObjectRows, 0);
        std::string groups;
        for (const xls::Row* group = fresh.Sheet.root.FirstChild(); group; group = group->NextSibling())
            groups += Narrow(group->cells[0].value.ToString()) + " ";
        EXPECT_EQ(groups, c.groups) << c.name;
    }
}

TEST_F(Arrangement, DistinctMergesEqualRowsOnly)
{
    report.Distinct = true;
    AddColumn(L"A");
    AddColumn(L"B");
    auto* area = AddColumn(L"Area", false, true);
    // Keeps Area out of the comparison, so rows that differ only in their area still merge.
    area->DontDistinct = true;
    AddRow({L"x", L"y", 1.0});
    AddRow({L"ab", L"c", 10.0});
    AddRow({L"x", L"y", 2.0});
    // Joined without a separator, these cells and those of the "ab", "c" row both read "abc", yet
    // the rows must stay apart.
    AddRow({L"a", L"bc", 20.0});
    AddRow({L"x", L"y", 4.0});
    // The first of the equal rows holds the others and shows the sum 1 + 2 + 4 = 7 and a count of
    // 3. A row without duplicates is a holder too, with a count of 1.
    EXPECT_EQ(Arrange(),
              "1 (3) [x|y|7] H\n"
              "  1.1 [x|y|2]\n"
              "  1.2 [x|y|4]\n"
              "2 (1) [ab|c|10] H\n"
              "3 (1) [a|bc|20] H\n");
    EXPECT_EQ(report.RowOfObject(5), report.RowOfObject(1)) << "a merged object maps to its holding row";
    EXPECT_EQ(report.Sheet.root.cells[2].value.number, 37);
}

TEST_F(Arrangement, AggregatedColumnWithATextWarnsButStillSums)
{
    AddColumn(L"Group", true);
    AddColumn(L"Area", false, true);
    AddRow({L"g", 1.0});
    AddRow({L"g", std::wstring(L"n/a")});
    AddRow({L"g", 2.0});
    // The text is left out of the sum, 1 + 2 = 3, but its warning passes up to the group and on to
    // the root.
    EXPECT_EQ(Arrange(),
              "1 (3) [g|3!]\n"
              "  1.1 [g|1]\n"
              "  1.2 [g|n/a!]\n"
              "  1.3 [g|2]\n");
    EXPECT_TRUE(report.Sheet.root.cells[1].warning);
    EXPECT_EQ(report.Sheet.root.cells[1].value.number, 3);
}

TEST_F(Arrangement, SummaryRowsAndSpacingRows)
{
    report.SummaryOnTop = false;
    report.ExtraSpacing = true;
    AddColumn(L"Group", true);
    AddColumn(L"Area", false, true);
    AddRow({L"g", 1.0});
    AddRow({L"h", 2.0});
    // With sums below, the group row's own Area cell stays empty and the sum moves to a summary
    // row after the group's rows, followed by a spacing row. The last two lines are the root's own
    // pair, holding the grand total.
    EXPECT_EQ(Arrange(),
              "1 (1) [g|]\n"
              "  1.1 [g|1]\n"
              "   [|1] S\n"
              "   [|] P\n"
              "2 (1) [h|]\n"
              "  2.1 [h|2]\n"
              "   [|2] S\n"
              "   [|] P\n"
              " [|3] S\n"
              " [|] P\n");
    // The total colour moves to the summary row along with the sum, and the root row itself turns
    // white.
    EXPECT_EQ(report.Sheet.root.summary_row->cells[1].theme_fill_color, exporter::TotalColor);
    EXPECT_EQ(report.Sheet.root.number.theme_fill_color, 0xFFFFFFu);
}

TEST_F(Arrangement, SpacingWithSumsOnTopOnlyOnInnerGroups)
{
    report.ExtraSpacing = true;
    AddColumn(L"A", true);
    AddColumn(L"B", true);
    AddRow({L"a", L"b"});
    // With sums on top, only the inner group ends in a spacing row; the outer group and the root
    // get none.
    EXPECT_EQ(Arrange(),
              "1 (1) [a|]\n"
              "  1.1 (1) [a|b]\n"
              "    1.1.1 [a|b]\n"
              "     [|] P\n");
}

TEST_F(Arrangement, EmptyReportStillShowsAGrandTotalOfZero)
{
    AddColumn(L"Area", false, true);
    EXPECT_EQ(Arrange(), "");
    // Without rows the total is still a number, 0, and not an empty value.
    EXPECT_EQ(report.Sheet.root.cells[0].value.kind, xls::Value::Number);
    EXPECT_EQ(report.Sheet.root.cells[0].value.number, 0);
}
