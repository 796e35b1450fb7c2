// The report dialog driven with keys: it opens on the Columns page with the
// default columns, page cycling alternates the two pages, each page's
// shortcuts do nothing on the other one, Del leaves a focused library combo
// alone, and the plugin's notifications rebuild or follow as they should.
#include "tests/gui/report_fixture.h"

#include "gui/columns_page.h"
#include "gui/preview_page.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/dialogs.h"
#include "qd/combo.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "tests/support/ui_support.h"

namespace lumora_test {
namespace {

class ReportDialog : public ReportFixture {};

// Row 0 of the dump is the grid's header and the last row is "+ add", so grid row n stands for
// Columns[n - 1]. The dump starts at grid column 2, and the two before it are not compared.
TEST_F(ReportDialog, OpensOnTheColumnsPageWithTheDefaultColumns)
{
    UseSampleModel();
    OpenDialog();
    EXPECT_EQ(dialog->Caption(), L"Report");
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetColumns);
    EXPECT_EQ(dialog->sheetColumns->Caption(), L"Columns");
    EXPECT_EQ(dialog->sheetPreview->Caption(), L"Preview");
    EXPECT_EQ(Dump(ColumnsGrid(), 2),
              "Property | Property set | Group | Sum | Distinct | Colour | Unit\n"
              "IfcEntity |  Element Specific |  |  |  |  | \n"
              "Name |  Element Specific |  |  |  |  | \n"
              "Object link |  |  |  |  |  | \n"
              "+ add |  |  |  |  |  | \n");
    // Every grid of the plugin now draws its check boxes with the dialog's pictures.
    EXPECT_EQ(QD_standard_grid::CheckboxImages.images, dialog->imagesPredicate);
    EXPECT_EQ(QD_standard_grid::CheckboxImages.checkedIndex, 9);
    EXPECT_EQ(QD_standard_grid::CheckboxImages.uncheckedIndex, 8);
    EXPECT_EQ(QD_standard_grid::CheckboxImages.partlyCheckedIndex, 10);
}

TEST_F(ReportDialog, PageCyclingAlternatesColumnsAndPreviewAndOpeningThePreviewBuildsLater)
{
    UseSampleModel();
    OpenDialog();
    // Sent with ui_test::key, not Press: Press runs the posted messages before it returns, so the
    // preview would already be built at the check that the sheet is still empty.
    ui_test::key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetPreview);
    // Built through the posted request, not inside the key.
    EXPECT_EQ(services->report.Sheet.root.first_child, nullptr);
    ui_test::process_events();
    EXPECT_NE(services->report.Sheet.root.first_child, nullptr);
    // ModelReady set this flag to true, so false here shows that the posted build ran and cleared
    // it.
    EXPECT_FALSE(services->report.NeedsRebuild);
    // Keys go to the focused control, so the focus moves into the preview before cycling from
    // there. The three presses then cover Right wrapping from the last page to the first, Left
    // wrapping from the first to the last, and a plain Left step back.
    PreviewGrid().SetFocus();
    Press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetColumns);
    Press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetPreview);
    Press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetColumns);
}

TEST_F(ReportDialog, ThePreviewShortcutsDoNothingOnTheColumnsPage)
{
    UseSampleModel();
    OpenDialog();
    int dialogs = 0;
    // Counts each file dialog and cancels it, so a shortcut that did get through would show up in
    // the count instead of blocking the test.
    TOpenDialog::SetTestAnswer([&](TOpenDialog&) { ++dialogs; return false; });
    const bool panel = services->settings->panelOptionsVisible;
    for (auto [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_E, Qt::ControlModifier}, {Qt::Key_R, Qt::ControlModifier}, {Qt::Key_W, Qt::ControlModifier},
             {Qt::Key_O, Qt::ControlModifier}, {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier},
             {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}})
        Press(key, modifiers);
    // The answer holds a reference to the local counter, so it has to be removed before this
    // function ends.
    TOpenDialog::SetTestAnswer(nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(services->settings->panelOptionsVisible, panel);
    // The sheet was never built in this test, so it stays empty unless one of the keys started a
    // rebuild.
    EXPECT_EQ(services->report.Sheet.root.first_child, nullptr);
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetColumns);
}

TEST_F(ReportDialog, TheColumnsShortcutsDoNothingOnThePreviewPage)
{
    UseSampleModel();
    // An Insert that reached the Columns page would get this answer at once, raising both the call
    // count and the number of columns.
    ChooserAnswers({PropertyOf(L"Pset_WallCommon", L"FireRating")});
    OpenDialog();
    ShowPreview();
    PreviewGrid().setRow(2);
    for (auto [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
             {Qt::Key_Up, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier}})
        Press(key, modifiers);
    EXPECT_EQ(ChooserCalls(), 0);
    // Three is the number of default columns, so nothing was added or deleted. The names below
    // then show that Ctrl+Up and Ctrl+Down left the order alone. ASSERT stops the test before the
    // indexed reads if columns are missing.
    ASSERT_EQ(services->report.Columns.Count(), 3u);
    EXPECT_EQ(services->report.Columns[0]->Name, L"IfcEntity");
    EXPECT_EQ(services->report.Columns[1]->Name, L"Name");
}

TEST_F(ReportDialog, InsAndDelWorkOnTheColumnsPageButDelLeavesAFocusedUnitComboAlone)
{
    UseSampleModel();
    ChooserAnswers({PropertyOf(L"Pset_WallCommon", L"FireRating")});
    OpenDialog();
    Press(Qt::Key_Insert);
    EXPECT_EQ(ChooserCalls(), 1);
    ASSERT_EQ(services->report.Columns.Count(), 4u);
    EXPECT_EQ(services->report.Columns[3]->Name, L"FireRating");
    // Row 1 is Columns[0], IfcEntity. Once it is deleted, Name moves up to index 0 and the count
    // falls from 4 to 3.
    ColumnsGrid().setRow(1);
    Press(Qt::Key_Delete);
    ASSERT_EQ(services->report.Columns.Count(), 3u);
    EXPECT_EQ(services->report.Columns[0]->Name, L"Name");

    // The combo is shown by hand here, because a hidden control could not take the focus.
    QD_combo* combo = dialog->Columns()->comboUnit;
    combo->SetVisible(true);
    combo->SetFocus();
    ui_test::process_events();
    // Without this the last check would prove little: if the focus were elsewhere, Del would not
    // be tested against the combo at all.
    ASSERT_EQ(Screen->ActiveControl(), combo);
    Press(Qt::Key_Delete);
    EXPECT_EQ(services->report.Columns.Count(), 3u);
}

TEST_F(ReportDialog, ASelectionChangeMarksASelectionReportChangedOnEitherPage)
{
    UseSampleModel();
    OpenDialog();
    // ModelReady leaves the flag true, so it is cleared before each notification; otherwise an old
    // true would pass for a new mark. Mode 0 must leave it false, modes 1 and 2 must set it.
    services->report.NeedsRebuild = false;
    services->report.Selector.Mode = 0;
    dialog->selectionChanged();
    EXPECT_FALSE(services->report.NeedsRebuild);
    for (int mode : {1, 2}) {
        services->report.Selector.Mode = mode;
        services->report.NeedsRebuild = false;
        dialog->selectionChanged();
        EXPECT_TRUE(services->report.NeedsRebuild) << "mode " << mode;
    }
}

TEST_F(ReportDialog, AModelLoadOnTheBuiltPreviewOnlyEnablesTheRefreshAndAnEmptyOneIsRebuiltLater)
{
    UseSampleModel();
    OpenDialog();
    ShowPreview();
    TAction* refresh = dialog->Preview()->actionRegenerate;
    // The fresh build has to leave the action disabled, or finding it enabled later would say
    // nothing about the model change.
    ASSERT_FALSE(refresh->Enabled());
    // The address of the first built row serves as a mark: finding the same row after the events
    // have run means the sheet was kept.
    xls::Row* built = services->report.Sheet.root.FirstChild();
    dialog->reload(false);
    dialog->modelChanged();
    ui_test::process_events();
    EXPECT_EQ(services->report.Sheet.root.FirstChild(), built);
    EXPECT_TRUE(refresh->Enabled());

    // With an empty sheet the same notification takes the other way: nothing is built inside the
    // call, the posted request builds the rows, and the refresh is disabled again.
    services->report.Sheet.Clear();
    dialog->modelChanged();
    EXPECT_EQ(services->report.Sheet.root.first_child, nullptr);
    ui_test::process_events();
    EXPECT_NE(services->report.Sheet.root.first_child, nullptr);
    EXPECT_FALSE(refresh->Enabled());
}

} // namespace
} // namespace lumora_test
