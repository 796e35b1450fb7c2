// The property chooser over the sample model with two walls attributed, so
// that the model's own set and the "Lumora" set both offer properties;
// opened by a letter typed on the Columns page's add row and driven by keys
// and clicks: filter results, highlighted matches, ticks and the switch
// between property sets and plain names.
#include "tests/gui/report_fixture.h"

#include "data/settings.h"
#include "gui/columns_page.h"
#include "gui/property_choose.h"
#include "platform/vcl/stdctrls.h"
#include "qd/grids/tree_grid.h"

namespace lumora_test {
namespace {

class ChooserOnTheSample : public ReportFixture {
protected:
    // Types the letter on the add row's property cell; answer runs in the
    // chooser that opens.
    void OpenFromTheAddRow(const char* letter, std::function<void(gui::TformPropertyChoose&)> answer)
    {
        WhenModalOpens([answer](TCustomForm& form) { answer(dynamic_cast<gui::TformPropertyChoose&>(form)); });
        const int addRow = ColumnsGrid().RowCount() - 1;
        ClickCell(ColumnsGrid(), ColumnsGrid().get_col_nr(2), addRow);
        ui_test::type(letter);
        ui_test::process_events();
    }
    static int RowOf(gui::TformPropertyChoose& d, const std::wstring& name)
    {
        for (int row = d.grid->FixedRows(); row < d.grid->RowCount(); ++row)
            if (auto* node = static_cast<gui::Node*>(d.grid->getNode(row)); node && node->property.Name == name)
                return row;
        return -1;
    }
    static void ClickIn(gui::TformPropertyChoose& d, int colId, int row)
    {
        const TRect r = d.grid->CellRect(d.grid->get_col_nr(colId), row);
        ui_test::click(d.grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ui_test::process_events();
    }
    static int CheckOf(gui::TformPropertyChoose& d, int row)
    {
        d.grid->GetCellState(d.grid->get_col_nr(1), row);
        return d.grid->cellData().checkState;
    }
    std::vector<std::wstring> ColumnNames()
    {
        std::vector<std::wstring> names;
        for (const exporter::Column* column : services->report.Columns.Items)
            names.push_back(column->Name + L"|" + column->Set);
        return names;
    }
};

TEST_F(ChooserOnTheSample, TypedFilterNarrowsTheListAndHighlightsTheMatches)
{
    UseAttributedSampleModel();
    RealChooser();
    OpenDialog();
    std::string opened, narrowed;
    std::wstring name, set, nothing;
    bool okEnabled = true;
    OpenFromTheAddRow("C", [&](gui::TformPropertyChoose& d) {
        opened = d.DumpTree();
        ui_test::type("o2");
        ui_test::process_events();
        narrowed = d.DumpTree();
        const int row = RowOf(d, L"CO2 Total");
        name = d.grid->GetCellText(d.grid->get_col_nr(2), row);
        set = d.grid->GetCellText(d.grid->get_col_nr(3), row);
        ui_test::key(Qt::Key_Backspace, Qt::ControlModifier);
        ui_test::type("xyz");
        ui_test::process_events();
        nothing = d.grid->GetCellText(d.grid->get_col_nr(2), 1);
        okEnabled = d.buttonOk->Enabled();
        ui_test::key(Qt::Key_Escape);
    });
    // Matches anywhere in the name or the set, case ignored: the model's
    // names show for their set " Element Specific".
    EXPECT_EQ(opened, "[Miscellaneous] Object link| [Properties] IfcEntity| Element Specific Name| Element Specific BCCA|Lumora Budget "
                      "Reference|Lumora CO2 Reference|Lumora CO2 Total|Lumora Class Lumora|Lumora Description|Lumora "
                      "Element IFC|Lumora Energy Reference|Lumora H2O Reference|Lumora Unicode|Lumora ");
    EXPECT_EQ(narrowed, "[Properties] CO2 Reference|Lumora CO2 Total|Lumora ");
    EXPECT_EQ(name, L"\u0163<sl>CO2</sl> Total");
    EXPECT_EQ(set, L"Lumora") << "no match, no marks";
    EXPECT_EQ(nothing, L"No data");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(services->report.Columns.Count(), 3u) << "cancelled: nothing added";
}

TEST_F(ChooserOnTheSample, TicksOfAFilteredGroupAddTheTickedColumnsInTreeOrder)
{
    UseAttributedSampleModel();
    RealChooser();
    OpenDialog();
    int group = -1, header = -1, afterOne = -1;
    OpenFromTheAddRow("T", [&](gui::TformPropertyChoose& d) {
        ui_test::type("otal");
        ui_test::process_events();
        ClickIn(d, 1, RowOf(d, L"Properties"));
        group = CheckOf(d, RowOf(d, L"Properties"));
        header = d.HeaderCheckState();
        // Space on the check column unticks the row, as a click does.
        ClickIn(d, 2, RowOf(d, L"Energy Total"));
        ui_test::key(Qt::Key_Left);
        ui_test::type(" ");
        ui_test::process_events();
        afterOne = CheckOf(d, RowOf(d, L"Properties"));
        ui_test::key(Qt::Key_Return);
    });
    EXPECT_EQ(group, 1) << "the group ticks all it shows";
    EXPECT_EQ(header, 1) << "the filter hides the other group";
    EXPECT_EQ(afterOne, 2);
    EXPECT_EQ(ColumnNames(), (std::vector<std::wstring>{L"IfcEntity| Element Specific", L"Name| Element Specific",
                                                        L"Object link|", L"Budget Total|Lumora", L"CO2 Total|Lumora",
                                                        L"H2O Total|Lumora"}));
}

TEST_F(ChooserOnTheSample, WithoutPropertySetsTheFilterSearchesNamesOnlyAndColumnsHaveNoSet)
{
    UseAttributedSampleModel();
    RealChooser();
    OpenDialog();
    std::string withSets, withoutSets;
    bool setColumnHidden = false;
    OpenFromTheAddRow("l", [&](gui::TformPropertyChoose& d) {
        ui_test::type("umora");
        ui_test::process_events();
        withSets = d.DumpTree();
        ui_test::click(d.checkUsePropertySets, 6, d.checkUsePropertySets->Height() / 2);
        ui_test::process_events();
        withoutSets = d.DumpTree();
        setColumnHidden = d.grid->getColHidden(3);
        d.grid->SetFocus();
        ui_test::key(Qt::Key_Return);
    });
    // With sets the set "Lumora" matches all its fifteen properties.
    EXPECT_EQ(std::count(withSets.begin(), withSets.end(), '|'), 15) << withSets;
    EXPECT_EQ(withoutSets, "[Properties] Class Lumora|Lumora ");
    EXPECT_TRUE(setColumnHidden);
    EXPECT_FALSE(services->settings->usePropertySets);
    ASSERT_EQ(services->report.Columns.Count(), 4u);
    EXPECT_EQ(ColumnNames().back(), L"Class Lumora|");
}

} // namespace
} // namespace lumora_test
