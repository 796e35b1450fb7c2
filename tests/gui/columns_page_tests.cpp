// The Columns page driven with the mouse and keys: grouping limits,
// replacing a column by several, units, the scope radios, removing marked
// rows and colouring the model with one redraw.
#include "tests/gui/report_fixture.h"

#include "gui/columns_page.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/stdctrls.h"
#include "qd/code_page.h"
#include "qd/combo.h"
#include "qd/grids/tree_grid.h"

namespace lumora_test {
namespace {

class ColumnsPage : public ReportFixture {
protected:
    gui::TformColumns& page() { return *dialog->Columns(); }
    int displayOf(int colId) { return ColumnsGrid().get_col_nr(colId); }
    std::vector<std::wstring> names()
    {
        std::vector<std::wstring> out;
        for (exporter::Column* column : services->report.Columns.Items)
            out.push_back(column->Name);
        return out;
    }
    void fiveColumns()
    {
        services->report.Columns.Clear();
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
            AddColumn(name, L"Set");
    }
};

TEST_F(ColumnsPage, SevenGroupedColumnsDisableTheOtherGroupBoxesUntilOneIsCleared)
{
    UseSampleModel();
    services->report.Columns.Clear();
    for (int i = 0; i < 9; ++i)
        AddColumn(L"P" + std::to_wstring(i), L"Set");
    OpenDialog();
    const int group = displayOf(4);
    for (int row = 1; row <= 7; ++row)
        ClickCell(ColumnsGrid(), group, row);
    EXPECT_EQ(page().GroupingCount(), 7);
    ColumnsGrid().GetCellState(group, 8);
    EXPECT_FALSE(ColumnsGrid().cellData().checkEnabled);
    ClickCell(ColumnsGrid(), group, 8);
    EXPECT_FALSE(services->report.Columns[7]->Grouping);

    ClickCell(ColumnsGrid(), group, 3);
    EXPECT_FALSE(services->report.Columns[2]->Grouping);
    ColumnsGrid().GetCellState(group, 8);
    EXPECT_TRUE(ColumnsGrid().cellData().checkEnabled);
    ClickCell(ColumnsGrid(), group, 8);
    EXPECT_TRUE(services->report.Columns[7]->Grouping);
    EXPECT_TRUE(services->report.NeedsRebuild);
}

TEST_F(ColumnsPage, ChoosingThreePropertiesWhileEditingTheSecondOfFiveColumns)
{
    UseSampleModel();
    fiveColumns();
    services->report.Columns[1]->Grouping = true;
    ChooserAnswers({PropertyOf(L"S", L"X"), PropertyOf(L"S", L"Y"), PropertyOf(L"S", L"Z")});
    OpenDialog();
    const TRect cell = ColumnsGrid().CellRect(displayOf(2), 2);
    ui_test::double_click(&ColumnsGrid(), cell.Left + 5, (cell.Top + cell.Bottom) / 2);
    ui_test::process_events();
    EXPECT_EQ(ChooserCalls(), 1);
    EXPECT_EQ(lastChooserStart.Name, L"B");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"X", L"Y", L"Z", L"C", L"D", L"E"}));
    // The edited column keeps its grouping; the new ones start plain.
    EXPECT_TRUE(services->report.Columns[3]->Grouping);
    EXPECT_FALSE(services->report.Columns[1]->Grouping);
    EXPECT_EQ(ColumnsGrid().RowCount(), 9);
}

TEST_F(ColumnsPage, TypingOnTheAddRowOpensTheChooserWithTheLetterAndAddsAtTheEnd)
{
    UseSampleModel();
    ChooserAnswers({PropertyOf(L"Pset_WallCommon", L"FireRating")});
    OpenDialog();
    ColumnsGrid().setRow(4);
    ColumnsGrid().SetCol(displayOf(2));
    ui_test::type("f");
    ui_test::process_events();
    EXPECT_EQ(lastChooserKey, L'f');
    EXPECT_EQ(lastChooserStart.Kind, exporter::TypeProperty);
    EXPECT_TRUE(lastChooserStart.Name.empty());
    EXPECT_EQ(names().back(), L"FireRating");
    // One chosen property moves the current row down, onto the add row again.
    EXPECT_EQ(ColumnsGrid().Row(), 5);
}

TEST_F(ColumnsPage, AUnitChangeConvertsByTheFactorAndAnUnknownUnitIsReadOnly)
{
    UseSampleModel();
    services->report.Columns.Clear();
    exporter::Column* length = AddColumn(L"Length", L"Qto_WallBaseQuantities");
    length->Unit.Name = length->Unit.OriginalName = "m";
    exporter::Column* thermal = AddColumn(L"ThermalTransmittance", L"Pset_WallCommon");
    thermal->Unit.Name = thermal->Unit.OriginalName = "W/(m2K)";
    OpenDialog();
    const int unit = displayOf(8);
    EXPECT_TRUE(ColumnsGrid().GetCellState(unit, 1) & gcsEditable);
    EXPECT_TRUE(ColumnsGrid().GetCellState(unit, 2) & gcsReadOnly);

    // The offscreen platform hands the focus to an opened list, which ends
    // the in-cell edit at once; the combo's enter and exit are run as the
    // grid runs them around an edit.
    QD_combo* combo = page().comboUnit;
    for (auto [to, factor] : {std::pair{L"mm", 1000.0}, std::pair{L"m", 1.0}}) {
        ColumnsGrid().setRow(1);
        combo->OnEnter(combo);
        EXPECT_EQ(combo->Items()->Count(), 5);
        EXPECT_EQ(combo->Text(), w1250_to_wide(length->Unit.Name));
        combo->SetDroppedDown(false);
        combo->SetItemIndex(combo->Items()->IndexOf(to));
        combo->OnExit(combo);
        EXPECT_EQ(w1250_to_wide(length->Unit.Name), to);
        EXPECT_DOUBLE_EQ(length->Unit.TagMultiplier, factor);
    }
}

TEST_F(ColumnsPage, TheRadiosSetTheScopeAndTheCheckedOneChangesNothing)
{
    UseSampleModel();
    OpenDialog();
    services->report.NeedsRebuild = false;
    objects::Property gathered;
    services->report.AvailableProperties[{L"S", L"P"}] = gathered;
    page().radioAll->Click();
    EXPECT_FALSE(services->report.NeedsRebuild);
    EXPECT_EQ(services->report.AvailableProperties.size(), 1u);

    page().radioSelected->SetChecked(true);
    EXPECT_EQ(services->report.Selector.Mode, 2);
    EXPECT_TRUE(services->report.NeedsRebuild);
    EXPECT_TRUE(services->report.AvailableProperties.empty());
}

TEST_F(ColumnsPage, RemoveDeletesTheMarkedColumnsOrElseTheCurrentOne)
{
    UseSampleModel();
    fiveColumns();
    OpenDialog();
    ColumnsGrid().setChecks(2, true);
    ColumnsGrid().setChecks(4, true);
    ColumnsGrid().setRow(5);
    Press(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"C", L"E"}));
    ColumnsGrid().setRow(1);
    Press(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"C", L"E"}));
    // Del on the add row removes nothing.
    ColumnsGrid().setRow(3);
    Press(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"C", L"E"}));
    ColumnsGrid().setRow(1);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"E", L"C"}));
    EXPECT_EQ(ColumnsGrid().Row(), 2);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"E", L"C"}));
}

TEST_F(ColumnsPage, ColouringTheModelAndRestoringItRedrawOnceEach)
{
    UseSampleModel();
    services->report.Columns.Clear();
    exporter::Column* column = AddColumn(L"IsExternal", L"Pset_WallCommon");
    column->Gradient.Type = 2;
    predicate::Point yes;
    yes.Color = 0xFF0000FF;
    yes.Text = L"yes";
    column->Gradient.Points.push_back(yes);
    column->Gradient.RebuildIndex();
    OpenDialog();
    services->report.Selector.Mode = 3;
    host.SetVisible(1005, false);
    host.log.Clear();
    ColumnsGrid().setRow(1);
    page().actionUpdateColors->Execute();
    EXPECT_EQ(CallTexts("invalidate").size(), 1u);
    EXPECT_EQ(host.display.colors.count(1005), 0u);  // hidden: not in scope
    EXPECT_EQ(host.display.colors.at(1006), 0xFF0000FFu);
    host.log.Clear();
    page().actionRestoreDefaultColors->Execute();
    EXPECT_EQ(CallTexts("invalidate").size(), 1u);
    EXPECT_TRUE(host.display.colors.empty());
}

} // namespace
} // namespace lumora_test
