// The Preview page over the sample model: the posted rebuild, the heavy
// build under the progress bar, cell colours and summaries, widths, the
// sort by header clicks, the options, the workbook and the model links.
#include "tests/gui/report_fixture.h"


#include "gui/preview_page.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/message_box.h"
#include "qd/custom_button.h"
#include "qd/grids/tree_grid.h"
#include "report/xls_sheet.h"

#include <filesystem>
#include <fstream>

namespace lumora_test {
namespace {

// Runs the Preview page inside the report dialog against a simulated host and checks what reaches
// the grid, the report, the settings and the host. A test usually loads a model, sets up the
// report's columns, opens the dialog and calls ShowPreview, then reads a text dump, a cell record
// or the host's call log. The report and the settings live in services, so tests change them
// directly and then call generate, postRegenerate or reload to let the page follow. Clearing
// host.log before a step makes the counted calls cover that step alone.
class PreviewPage : public ReportFixture {
protected:
    // Dereferences the dialog without a check, so use it only after OpenDialog.
    gui::TformPreview& page() { return *dialog->Preview(); }
    exporter::Exporter& report() { return services->report; }
    // The sample's walls, slabs, windows, doors and beams grouped by kind,
    // with their names and a summed net volume.
    void GroupedReport()
    {
        report().Columns.Clear();
        AddColumn(L"IfcEntity", L" Element Specific")->Grouping = true;
        AddColumn(L"Name", L" Element Specific");
        exporter::Column* volume = AddColumn(L"NetVolume");
        volume->Aggregation = true;
        volume->Unit.Name = volume->Unit.OriginalName = "m3";
        report().Selector.Mode = 0;
    }
    // The cell record of a grid cell as the grid draws it.
    GridCellData& Cell(int column, int row)
    {
        QD_tree_grid& grid = PreviewGrid();
        const TRect rect = grid.CellRect(column, row);
        // Fills the one record that the grid keeps, and the reference returned is to that record.
        // Read what you need from it before asking for another cell.
        grid.getCellData(column, row, false, nullptr, rect);
        return grid.cellData();
    }
    // Counts rebuilds indirectly, by a host call taken as one per build. The count runs since the
    // last host.log.Clear().
    int Builds() { return static_cast<int>(CallTexts("get_all_objects_id").size()); }
};

// Posts the same pair of requests twice: first with NeedsRebuild false, which must cost nothing,
// then with it true, which must cost one build. Events are processed only after both posts, so the
// two requests are pending together.
TEST_F(PreviewPage, PostedRequestsRebuildOnlyAChangedReportAndTwoPostsRebuildOnce)
{
    UseSampleModel();
    OpenDialog();
    ShowPreview();
    // The showing itself must have built the report already, or the zero counted below would prove
    // nothing.
    ASSERT_FALSE(report().NeedsRebuild);
    host.log.Clear();
    page().postRegenerate();
    page().postRegenerate();
    ui_test::process_events();
    EXPECT_EQ(Builds(), 0);
    report().NeedsRebuild = true;
    page().postRegenerate();
    page().postRegenerate();
    ui_test::process_events();
    EXPECT_EQ(Builds(), 1);
    EXPECT_FALSE(report().NeedsRebuild);
}

TEST_F(PreviewPage, AHeavyReportShowsTheProgressBarAndACancelKeepsTheRowsBuiltSoFar)
{
    UseSampleModel();
    // The volume column is what makes this report heavy enough for the bar.
    report().Columns.Add(new exporter::Column)->Type = exporter::TypeVolume;
    OpenDialog();
    // The cancel is queued beforehand because the build runs inside ShowPreview, where the test
    // has no chance to act.
    host.QueueProgressAnswers(3, true);
    ShowPreview();
    const auto bars = CallTexts("show_progress_bar");
    // One call shows the bar and one hides it. The first is compared in full, and progressVisible
    // being false afterwards tells that the second one hid it.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars.front(), "show_progress_bar(" + std::to_string(pluginId) + ", 1, 0, \"lumora\")");
    EXPECT_FALSE(host.dialogs.progressVisible);
    // A cancelled build leaves the report marked as out of date and the regenerate action enabled,
    // so the user can still ask for the complete rows.
    EXPECT_TRUE(report().NeedsRebuild);
    EXPECT_TRUE(page().actionRegenerate->Enabled());
    // RowCount includes the header, so it is taken off. Since row 1 is the root, more than one
    // remaining row means that rows below the root were kept.
    const int shown = PreviewGrid().RowCount() - 1;
    EXPECT_GT(shown, 1);
    // Fewer object rows than model objects shows that the build really stopped early and did not
    // finish before the cancel.
    EXPECT_LT(report().ObjectRows.size() + 0u, objects::g_info.ModelObjects.size());

    // A light report builds without the bar.
    report().Columns.Clear();
    AddColumn(L"Name", L" Element Specific");
    host.log.Clear();
    page().generate();
    // Showing and hiding the bar takes two calls, as above, so at most one call means that it
    // never went through both.
    EXPECT_TRUE(CallTexts("show_progress_bar").size() <= 1u);
    EXPECT_FALSE(host.dialogs.progressVisible);
    EXPECT_FALSE(page().actionRegenerate->Enabled());
}

// With the summary below the group, the sum lives in a separate summary row and the group's own
// cell is empty. While the group is collapsed that row is out of sight, so the grid borrows its
// value for the group row and greys it.
TEST_F(PreviewPage, ACollapsedGroupShowsItsSummaryValueInGreyAndExpandedItsOwnEmptyCell)
{
    UseSampleModel();
    GroupedReport();
    report().SummaryOnTop = false;
    // Set before the dialog opens, so that the first build already collapses the group.
    services->settings->expandLevel = 1;
    OpenDialog();
    ShowPreview();
    // Row 1 is the report's root, row 2 its first group (collapsed at level 1).
    auto* group = static_cast<xls::Row*>(PreviewGrid().getNode(2));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->summary_row, nullptr);
    // The group's own cell has to be empty here, otherwise the text compared below could come from
    // it and not from the summary row.
    ASSERT_EQ(group->cells[2].value.kind, xls::Value::Empty);
    // Grid column 1 holds the row number and the report's columns start at grid column 2, so
    // cells[2], the volume, is drawn in grid column 2 + 2 = 4.
    GridCellData& summed = Cell(4, 2);
    EXPECT_EQ(summed.text, group->summary_row->cells[2].value.ToString());
    EXPECT_FALSE(summed.text.empty());
    EXPECT_EQ(summed.textColor, static_cast<TColor>(0x808080));
    group->set_expanded(true);
    // The node was expanded directly, not through the grid, so the grid is told to refresh before
    // the cell is read again.
    PreviewGrid().ForceRedraw(true);
    EXPECT_TRUE(Cell(4, 2).text.empty());
}

TEST_F(PreviewPage, RowColoursFillTheRowOrOnlyTheNumberCellAndPickTheTextColourAtHalfLuminance)
{
    UseSampleModel();
    report().Columns.Clear();
    AddColumn(L"Name", L" Element Specific");
    OpenDialog();
    ShowPreview();
    auto* row = static_cast<xls::Row*>(PreviewGrid().getNode(2));
    ASSERT_NE(row, nullptr);
    struct Case {
        // Stored in TColor order, blue, green, red from the high byte down: 0x00E1AD01 is blue
        // 225, green 173, red 1.
        std::uint32_t colour;
        TColor text;
    };
    // (1, 173, 225) weighs exactly 0.5: white; one step of red more: black.
    for (Case c : {Case{0x00E1AD01, clWhite}, Case{0x00E1AD02, clBlack}, Case{0x00101010, clWhite}}) {
        // The colour is put straight on the row, and Cell asks the grid anew each time, so no
        // rebuild is needed between the cases.
        row->object_color = c.colour;
        EXPECT_EQ(Cell(2, 2).backColor, static_cast<TColor>(c.colour)) << std::hex << c.colour;
        EXPECT_EQ(Cell(2, 2).textColor, c.text) << std::hex << c.colour;
        EXPECT_EQ(Cell(1, 2).backColor, static_cast<TColor>(c.colour));
    }
    // With a gradient column the rule colour stays in the number column.
    exporter::Column* coloured = report().Columns[0];
    predicate::Point point;
    point.Color = 0xFF00FF00;
    point.Text = L"x";
    coloured->Gradient.Points.push_back(point);
    page().generate();
    // The rebuild may have replaced the rows, so the node is fetched again and the old pointer is
    // not used. The colour is set afterwards for the same reason.
    row = static_cast<xls::Row*>(PreviewGrid().getNode(2));
    row->object_color = 0x00E1AD02;
    EXPECT_EQ(Cell(1, 2).backColor, static_cast<TColor>(0x00E1AD02));
    EXPECT_NE(Cell(2, 2).backColor, static_cast<TColor>(0x00E1AD02));
}

TEST_F(PreviewPage, AStoredWidthSurvivesRebuildsAndANewColumnIsMeasuredOnce)
{
    UseSampleModel();
    OpenDialog();
    // Given before the first showing, so the first build finds a stored width and must not measure
    // this column.
    report().Columns[0]->Width = 123;
    ShowPreview();
    EXPECT_EQ(PreviewGrid().getColWidths(2), 123);
    // This column had no width given by the test. The build measures it and writes the result back
    // to the report, which is what lets later builds skip the measuring.
    const int measured = report().Columns[1]->Width;
    EXPECT_GT(measured, 50);
    EXPECT_EQ(PreviewGrid().getColWidths(3), measured);
    PreviewGrid().setColWidths(3, 222);
    // The 222 was set on the grid alone, so it is taken into the report's columns before the
    // rebuild. Finding 222 again after generate shows that the stored width was used and not a new
    // measurement.
    page().storeColumnWidths();
    page().generate();
    EXPECT_EQ(PreviewGrid().getColWidths(2), 123);
    EXPECT_EQ(PreviewGrid().getColWidths(3), 222);
}

// The rows in view are measured once the new rows and widths are in.
TEST_F(PreviewPage, ARowOfTwoLinesStandsTallerAfterEveryBuild)
{
    // The raw string passes the backslash and the n through unchanged, and the JSON parser turns
    // them into the line break inside the second name. Dump prints that break as a slash.
    UseModel(R"({"objects": [
        {"id": 11, "entity": "IfcWall", "properties": {" Element Specific": {"Name": "one"}}},
        {"id": 12, "entity": "IfcWall", "properties": {" Element Specific": {"Name": "first\nsecond"}}}]})");
    report().Columns.Clear();
    AddColumn(L"Name", L" Element Specific");
    report().AddColumnCount = false;
    // Rows grow with their text only when single-line mode is off.
    services->GetSettings().singleLine = false;
    OpenDialog();
    ShowPreview();
    QD_tree_grid& grid = PreviewGrid();
    ASSERT_EQ(Dump(grid), "No. | Name/( Element Specific)\n | \n1 | one\n2 | first/second\n");
    // Rows 0 and 1 are the header and the root, so row 2 is the first object, with one line, and
    // row 3 the second, with two.
    const int single = grid.RowHeights(2);
    // Asks for more than one and a half times the single height, for example above 30 when a
    // single row is 20, so the test does not depend on the exact font or padding.
    EXPECT_GT(grid.RowHeights(3), single + single / 2);
    page().generate();
    EXPECT_GT(grid.RowHeights(3), single + single / 2);
    EXPECT_EQ(grid.RowHeights(2), single);
}

// A rebuild to fewer rows shows exactly the new ones, nothing of the old.
TEST_F(PreviewPage, MergingEqualRowsRebuildsToTheMergedRowsAlone)
{
    UseModel(R"({"objects": [
        {"id": 11, "entity": "IfcWall", "properties": {" Element Specific": {"Name": "a"}}},
        {"id": 12, "entity": "IfcWall", "properties": {" Element Specific": {"Name": "a"}}},
        {"id": 13, "entity": "IfcWall", "properties": {" Element Specific": {"Name": "b"}}}]})");
    report().Columns.Clear();
    AddColumn(L"Name", L" Element Specific");
    report().AddColumnCount = false;
    OpenDialog();
    ShowPreview();
    ASSERT_EQ(Dump(PreviewGrid()), "No. | Name/( Element Specific)\n | \n1 | a\n2 | a\n3 | b\n");
    TCheckBox* merge = page().checkDistinct;
    // Clicks near the left edge, on the box itself, at half its height.
    ui_test::click(merge, 6, merge->Height() / 2);
    ui_test::process_events();
    ASSERT_TRUE(report().Distinct);
    EXPECT_EQ(Dump(PreviewGrid()), "No. | Name/( Element Specific)\n | \n1 | a\n2 | b\n");
    // The header, the root and two merged rows. Before the merge there were five.
    EXPECT_EQ(PreviewGrid().RowCount(), 4);
}

// The model's order b, c, a is neither ascending nor descending, so the unsorted, descending and
// ascending dumps all differ. The number column reads 1, 2, 3 in each of them, because it numbers
// the rows as displayed and does not travel with the objects.
TEST_F(PreviewPage, HeaderClicksSortDescendingThenAscendingAndTheNumbersFollow)
{
    UseModel(R"({"objects": [
        {"id": 11, "entity": "IfcWall", "name": "b", "properties": {" Element Specific": {"Name": "b"}}},
        {"id": 12, "entity": "IfcWall", "name": "c", "properties": {" Element Specific": {"Name": "c"}}},
        {"id": 13, "entity": "IfcWall", "name": "a", "properties": {" Element Specific": {"Name": "a"}}}]})");
    report().Columns.Clear();
    AddColumn(L"Name", L" Element Specific");
    report().AddColumnCount = false;
    OpenDialog();
    ShowPreview();
    EXPECT_EQ(Dump(PreviewGrid()), "No. | Name/( Element Specific)\n | \n1 | b\n2 | c\n3 | a\n");
    ClickCell(PreviewGrid(), 1, 0);
    // The number column is no sort key, so a click on its header leaves no sort column set.
    EXPECT_EQ(PreviewGrid().SortColNumber(), -1);
    ClickCell(PreviewGrid(), 2, 0);
    EXPECT_EQ(Dump(PreviewGrid()), "No. | Name/( Element Specific)\n | \n1 | c\n2 | b\n3 | a\n");
    ClickCell(PreviewGrid(), 2, 0);
    EXPECT_EQ(Dump(PreviewGrid()), "No. | Name/( Element Specific)\n | \n1 | a\n2 | b\n3 | c\n");
    // The sort survives a rebuild.
    page().generate();
    EXPECT_EQ(Dump(PreviewGrid()), "No. | Name/( Element Specific)\n | \n1 | a\n2 | b\n3 | c\n");
}

TEST_F(PreviewPage, OptionsFromTheReportRunNoHandlerAndTheirBoxesRebuildOrRepaint)
{
    UseSampleModel();
    OpenDialog();
    ShowPreview();
    host.log.Clear();
    report().Distinct = true;
    report().UseColors = false;
    // Set opposite to the report's value on purpose: if ticking the box from the report ran its
    // click handler, this setting would turn true and the check below would notice.
    services->settings->previewDistinct = false;
    dialog->reload(false);
    ui_test::process_events();
    EXPECT_TRUE(page().checkDistinct->Checked());
    EXPECT_EQ(Builds(), 0);
    EXPECT_FALSE(services->settings->previewDistinct);
    // The theme list follows UseColors, which was switched off in the report above.
    EXPECT_FALSE(page().comboTheme->Enabled());
    EXPECT_FALSE(page().labelView->Enabled());

    // BM_CLICK acts like a user's click and so does run the handler, unlike the reload above.
    // Colours need only a repaint, hence still no build.
    page().checkUseThemeColors->Perform(BM_CLICK, 0, 0);
    ui_test::process_events();
    EXPECT_TRUE(report().UseColors);
    EXPECT_TRUE(services->settings->previewUseThemeColors);
    EXPECT_TRUE(page().comboTheme->Enabled());
    EXPECT_EQ(Builds(), 0);
    page().checkColumnCount->Perform(BM_CLICK, 0, 0);
    EXPECT_FALSE(report().AddColumnCount);
    // The count column is part of the built rows, so this option has to rebuild. No events are
    // processed in between, which means that the build runs within the click.
    EXPECT_EQ(Builds(), 1);
    // The report's columns start at grid column 2, so five columns mean three from the report and
    // none for the count.
    EXPECT_EQ(PreviewGrid().ColCount(), 5);

    // Restoring the defaults rebuilds once and keeps the stored options.
    host.log.Clear();
    page().actionRestoreDefault->Execute();
    ui_test::process_events();
    EXPECT_EQ(Builds(), 1);
    EXPECT_FALSE(page().checkDistinct->Checked());
    // The click on the count box stored false here, and restoring the defaults changes the report
    // without overwriting that stored choice.
    EXPECT_FALSE(services->settings->previewAddColumnCount);
}

TEST_F(PreviewPage, SavingProposesTheModelNameAndAsksAgainForAFileThatCannotBeWritten)
{
    LoadModelJson(R"({"objects": [{"id": 11, "entity": "IfcWall", "name": "w"}]})", "/models/tower.ifc");
    ModelReady();
    OpenDialog();
    ShowPreview();
    std::vector<std::wstring> proposed;
    int answers = 0;
    // The parent of this path is created below as an ordinary file, so no workbook can be written
    // under it, whatever the permissions are.
    const std::filesystem::path blocked = folder.Path() / "file" / "report.xlsx";
    std::ofstream(folder.Path() / "file") << "a file, not a folder";
    TOpenDialog::SetTestAnswer([&](TOpenDialog& d) {
        proposed.push_back(d.FileName());
        EXPECT_EQ(d.Filter(), L"Excel workbooks (*.xlsx)|*.xlsx");
        EXPECT_TRUE(d.Options().Contains(ofOverwritePrompt));
        d.SetFileName(blocked.wstring());
        // Accepts the blocked path the first time and cancels the second time, which ends the
        // cycle of asking again.
        return ++answers == 1;
    });
    std::vector<std::wstring> questions;
    bool barDuringQuestion = true;
    win::SetMessageBoxAnswer([&](const win::MessageBoxRequest& request) {
        questions.push_back(request.text);
        barDuringQuestion = host.dialogs.progressVisible;
        return IDYES;  // choose again, then cancel
    });
    host.log.Clear();
    Press(Qt::Key_E, Qt::ControlModifier);
    // Both answers capture locals of this test by reference, so they are removed before those
    // locals go away.
    TOpenDialog::SetTestAnswer(nullptr);
    win::SetMessageBoxAnswer(nullptr);
    ASSERT_EQ(proposed.size(), 2u);
    // Built from /models/tower.ifc by dropping the folder and the extension and putting LM_ in
    // front.
    EXPECT_EQ(proposed[0], L"LM_tower");
    // After a failure the dialog offers the path just tried, so the user can correct it without
    // starting over.
    EXPECT_EQ(proposed[1], blocked.wstring());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(blocked.wstring()), std::wstring::npos);
    // The bar was hidden before the question came, and is hidden at the end.
    EXPECT_FALSE(barDuringQuestion);
    EXPECT_FALSE(host.dialogs.progressVisible);
    EXPECT_EQ(CallTexts("show_progress_bar").size(), 3u);
}

TEST_F(PreviewPage, WithoutAModelTheProposedNameIsThePrefixAlone)
{
    UseModel(R"({"objects": []})", "");
    OpenDialog();
    // The page's own default name is empty without a model file; the prefix appears only in what
    // the save dialog proposes.
    EXPECT_EQ(page().defaultFileName(false), L"");
    ShowPreview();
    std::wstring proposed;
    // Returning false cancels the dialog, so the test writes no workbook.
    TOpenDialog::SetTestAnswer([&](TOpenDialog& d) { proposed = d.FileName(); return false; });
    page().buttonSaveOnClick(nullptr);
    TOpenDialog::SetTestAnswer(nullptr);
    EXPECT_EQ(proposed, L"LM_");
    EXPECT_TRUE(CallTexts("show_progress_bar").empty() || !host.dialogs.progressVisible);
}

TEST_F(PreviewPage, UpdateModelColoursTheScopeShowsOnlyItAndRedrawsOnceAndRestoringKeepsItHidden)
{
    UseSampleModel();
    report().Columns.Clear();
    exporter::Column* external = AddColumn(L"IsExternal", L"Pset_WallCommon");
    external->Gradient.Type = 2;
    predicate::Point yes;
    yes.Color = 0xFF0000FF;
    yes.Text = L"yes";
    external->Gradient.Points.push_back(yes);
    external->Gradient.RebuildIndex();
    // Mode 2 limits the report to the host's selection, here objects 1005 and 1009. Every other
    // object is outside the scope.
    report().Selector.Mode = 2;
    host.SetSelection({1005, 1009});
    OpenDialog();
    ShowPreview();
    // The button itself colours; its drop-down part offers the restore.
    QD_custom_button* button = page().buttonUpdateColors;
    // The second round starts from a host that is already coloured and partly hidden, and must end
    // in the same state with a single redraw again.
    for (int round = 0; round < 2; ++round) {
        host.log.Clear();
        ui_test::click(button, 4, button->Height() / 2);
        ui_test::process_events();
        EXPECT_EQ(CallTexts("invalidate").size(), 1u) << "round " << round;
        EXPECT_EQ(host.display.colors.at(1005), 0xFF0000FFu);
        // Object 1009 is in the scope but gets no colour from the "yes" point, so it stays visible
        // and uncoloured. Object 1006 is outside the scope and is hidden.
        EXPECT_EQ(host.display.colors.count(1009), 0u);
        EXPECT_EQ(host.display.hidden.count(1005) + host.display.hidden.count(1009), 0u);
        EXPECT_EQ(host.display.hidden.count(1006), 1u);
    }
    host.log.Clear();
    ui_test::answer_popup(L"Restore the model's colours");
    // Three pixels from the right edge lies on the drop-down part, while x = 4 above lies on the
    // main part.
    ui_test::click(button, button->Width() - 3, button->Height() / 2);
    ui_test::process_events();
    EXPECT_EQ(CallTexts("invalidate").size(), 1u);
    EXPECT_TRUE(host.display.colors.empty());
    EXPECT_EQ(host.display.hidden.count(1006), 1u);
}

// The grid options button opens its whole menu: collapse and expand all.
TEST_F(PreviewPage, TheGridOptionsButtonOffersItsCommands)
{
    UseSampleModel();
    GroupedReport();
    OpenDialog();
    ShowPreview();
    // Taken while everything is expanded; it is compared at the end, so collapsing must come
    // before expanding in the list below.
    const int expanded = PreviewGrid().RowCount();
    QD_custom_button* button = page().buttonGridOptions;
    for (const wchar_t* item : {L"Collapse all", L"Expand all"}) {
        ui_test::answer_popup(item);
        ui_test::click(button, 4, button->Height() / 2);
        ui_test::process_events();
        if (std::wstring(item) == L"Collapse all") {
            int groups = 0;
            // Walks only the root's direct children, since nothing deeper stays visible after
            // collapsing.
            for (xls::Row* row = report().Sheet.root.FirstChild(); row; row = row->NextSibling())
                ++groups;
            EXPECT_EQ(PreviewGrid().RowCount(), 2 + groups) << "the header, the root and its collapsed groups";
        }
    }
    EXPECT_EQ(PreviewGrid().RowCount(), expanded);
}

TEST_F(PreviewPage, AutoSelectFollowsTheCurrentRowBothWaysAndADoubleClickSelectsAGroup)
{
    UseSampleModel();
    GroupedReport();
    OpenDialog();
    ShowPreview();
    QD_tree_grid& grid = PreviewGrid();
    // Off: moving the row leaves the host alone; a double click on a group
    // row selects every object below it.
    grid.setRow(3);
    EXPECT_TRUE(host.display.selected.empty());
    auto* group = static_cast<xls::Row*>(grid.getNode(2));
    std::vector<std::uint64_t> below;
    // Walks the tree in display order from the first child up to the node that follows the whole
    // subtree. The null check ends the walk when the group is the last one. Rows with object id 0
    // stand for no object and are skipped.
    for (Smp_Node* n = group->first_child; n && n != group->next_after_subtree(); n = n->next())
        if (static_cast<xls::Row*>(n)->object_id)
            below.push_back(static_cast<xls::Row*>(n)->object_id);
    // With a single object the double click on a group could not be told from selecting one row.
    ASSERT_GT(below.size(), 1u);
    const TRect cell = grid.CellRect(3, 2);
    ui_test::double_click(&grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    ui_test::process_events();
    EXPECT_EQ(host.display.selected, below);

    // On: the keyboard selects row by row, and the host's current object
    // moves the row without selecting again.
    page().actionAutoSelect->Execute();
    ASSERT_TRUE(services->settings->autoSelect);
    grid.SetFocus();
    // Starts on the group row, so that one press of Down lands on its first object.
    grid.setRow(2);
    Press(Qt::Key_Down);
    auto* first = static_cast<xls::Row*>(grid.getNode(grid.Row()));
    ASSERT_NE(first->object_id, 0u);
    EXPECT_EQ(host.display.selected, std::vector<std::uint64_t>{first->object_id});
    host.log.Clear();
    // The last object of the group is taken so that the current row really has to move.
    const std::uint64_t target = below.back();
    host.SetCurrent(target);
    dialog->selectionChanged();
    EXPECT_EQ(static_cast<xls::Row*>(grid.getNode(grid.Row()))->object_id, target);
    // Were the row's move to select in the host again, the two sides would keep answering each
    // other.
    EXPECT_TRUE(CallTexts("select_many").empty());
}

} // namespace
} // namespace lumora_test

namespace lumora_test {
namespace {

// Counts the pixels that still carry the marker colour ui_test::untouched, so zero means that
// painting reached the whole picture.
int Unpainted(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == ui_test::untouched;
    return count;
}

// Pictures of both pages with a grouped, themed report, kept in the build
// folder (report_grabs/) for the README.
TEST_F(PreviewPage, GrabsOfBothPagesPaintEveryPixel)
{
    UseSampleModel();
    GroupedReport();
    report().Columns[0]->Gradient.Type = 2;
    report().Theme = 1;
    services->settings->expandLevel = 2;
    OpenDialog();
    // A set client size keeps the pictures the same size from run to run.
    dialog->SetClientSize(900, 560);
    ui_test::process_events();
    std::filesystem::create_directories("report_grabs");
    const QImage columns = ui_test::grab(dialog);
    EXPECT_EQ(Unpainted(columns), 0);
    columns.save("report_grabs/report-columns.png");
    ShowPreview();
    PreviewGrid().setRow(3);
    ui_test::process_events();
    const QImage preview = ui_test::grab(dialog);
    EXPECT_EQ(Unpainted(preview), 0);
    preview.save("report_grabs/report-preview.png");
}

} // namespace
} // namespace lumora_test
