// The Columns page driven with the mouse and keys: grouping limits,
// replacing a column by several, units, the scope radios, removing marked
// rows and colouring the model with one redraw.
#include "tests/gui/report_fixture.h"

#include "gui/columns_page.h"
#include "gui/property_choose.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/stdctrls.h"
#include "qd/code_page.h"
#include "qd/combo.h"
#include "qd/custom_button.h"
#include "qd/grids/tree_grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include <cstdlib>
#include <tuple>

namespace lumora_test {
namespace {

// Moves the mouse onto an item of a combo box's open list and clicks it.
void clickListItem(QComboBox* combo, int index)
{
    QAbstractItemView* view = combo->view();
    QWidget* viewport = view->viewport();
    const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
    // The move comes first, so the item is under the mouse before the press. In a Qt mouse event
    // the buttons value is the state after the event, which is why the release carries none.
    for (auto [type, button, buttons] : {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
                                         std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                                         std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}}) {
        // An item view takes its mouse events on the viewport, so the point is in viewport
        // coordinates and is mapped from there to the screen.
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
    ui_test::process_events();
}

class ColumnsPage : public ReportFixture {
protected:
    gui::TformColumns& page() { return *dialog->Columns(); }
    // Tests name a column by its fixed id, while clicks and cell reads need its place on screen.
    // The ids used here are 2 for the property, 3 for its set, 4 for grouping and 8 for the unit.
    int displayOf(int colId) { return ColumnsGrid().get_col_nr(colId); }
    std::vector<std::wstring> names()
    {
        std::vector<std::wstring> out;
        for (exporter::Column* column : services->report.Columns.Items)
            out.push_back(column->Name);
        return out;
    }
    // Replaces the sample's columns with A to E. The tests call it before OpenDialog, so the grid
    // is built with five data rows: row 1 shows Columns[0], and row 6 is the add row.
    void fiveColumns()
    {
        services->report.Columns.Clear();
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
            AddColumn(name, L"Set");
    }
};

// Grid row n shows Columns[n - 1], as row 0 is the header. Row 8 is therefore Columns[7], the
// first column left ungrouped once rows 1 to 7 are ticked.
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
    // GetCellState fills the shared cellData() that the next line reads. Without this call the
    // test would look at whichever cell was asked for last.
    ColumnsGrid().GetCellState(group, 8);
    EXPECT_FALSE(ColumnsGrid().cellData().checkEnabled);
    // The greyed box is clicked as well, because the limit has to hold in the report itself and
    // not just in how the box is drawn.
    ClickCell(ColumnsGrid(), group, 8);
    EXPECT_FALSE(services->report.Columns[7]->Grouping);

    // Clearing row 3 brings the count from seven to six, which must enable the box in row 8 again.
    // The next click there then makes seven once more.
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
    // Only B is grouped, so the flag shows later which of the columns is the edited one.
    services->report.Columns[1]->Grouping = true;
    // The answers are queued before the dialog opens, since the double-click below runs the
    // chooser and returns only with its result.
    ChooserAnswers({PropertyOf(L"S", L"X"), PropertyOf(L"S", L"Y"), PropertyOf(L"S", L"Z")});
    OpenDialog();
    const TRect cell = ColumnsGrid().CellRect(displayOf(2), 2);
    ui_test::double_click(&ColumnsGrid(), cell.Left + 5, (cell.Top + cell.Bottom) / 2);
    ui_test::process_events();
    EXPECT_EQ(ChooserCalls(), 1);
    EXPECT_EQ(lastChooserStart.Name, L"B");
    // B gives way to the three chosen properties at its own place, so five columns become 5 - 1 +
    // 3 = 7 and C, D and E move down by two.
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"X", L"Y", L"Z", L"C", L"D", L"E"}));
    // The edited column keeps its grouping; the new ones start plain.
    EXPECT_TRUE(services->report.Columns[3]->Grouping);
    // Index 1 is X and index 3 is Z. The grouping ends up on the last chosen property, so X and Y
    // stand in front of the edited column as new ones.
    EXPECT_FALSE(services->report.Columns[1]->Grouping);
    // Nine rows are the header, seven columns and the add row.
    EXPECT_EQ(ColumnsGrid().RowCount(), 9);
}

TEST_F(ColumnsPage, TypingOnTheAddRowOpensTheChooserWithTheLetterAndAddsAtTheEnd)
{
    UseSampleModel();
    ChooserAnswers({PropertyOf(L"Pset_WallCommon", L"FireRating")});
    OpenDialog();
    // The sample report has three columns in rows 1 to 3, which makes row 4 the add row. The row
    // and the column are set directly, so no click can start an edit before the letter is typed.
    ColumnsGrid().setRow(4);
    ColumnsGrid().SetCol(displayOf(2));
    ui_test::type("f");
    ui_test::process_events();
    EXPECT_EQ(lastChooserKey, L'f');
    // The add row has no column to start from, so the chooser gets a plain property with an empty
    // name.
    EXPECT_EQ(lastChooserStart.Kind, exporter::TypeProperty);
    EXPECT_TRUE(lastChooserStart.Name.empty());
    EXPECT_EQ(names().back(), L"FireRating");
    // One chosen property moves the current row down, onto the add row again.
    EXPECT_EQ(ColumnsGrid().Row(), 5);
}

// The plugin's chooser opened by a letter typed on a Columns cell: the
// letter is its filter from the start, on the add row and on an existing
// column alike, and typing on in the chooser narrows the list further.
TEST_F(ColumnsPage, ALetterTypedOnAPropertyCellOpensTheChooserFilteredByIt)
{
    UseAttributedSampleModel();
    // From here the real chooser form opens instead of the queued answers, so its filter box and
    // tree can be read.
    RealChooser();
    OpenDialog();
    // An expected dump lists each entry as name, bar, set and a space, under a group heading in
    // brackets. The filter also looks at the set and ignores case: Name has no t, yet T keeps it
    // because of Element Specific. Typing To then leaves just the four totals.
    const std::string tees = "[Miscellaneous] Object link| [Properties] IfcEntity| Element Specific Name| Element Specific "
                             "Budget Reference|Lumora Budget Total|Lumora CO2 Total|Lumora Description|Lumora Element "
                             "IFC|Lumora Energy Total|Lumora H2O Total|Lumora Quantity|Lumora Unit of ref.|Lumora ";
    const std::string totals = "[Properties] Budget Total|Lumora CO2 Total|Lumora Energy Total|Lumora H2O Total|Lumora ";
    struct Case {
        const char* cell;
        int row, colId;
        const char *typed, *more;
        // The caption tells the two uses apart: the property cell opens the chooser to add
        // columns, the set cell opens it to change the set of the named property.
        std::wstring caption;
        std::string first, narrowed;
    } cases[] = {
        {"the add row", 4, 2, "T", "o", L"Add columns", tees, totals},
        {"an existing column", 1, 2, "T", "o", L"Add columns", tees, totals},
        {"an existing column's set", 1, 3, "E", "l", L"Change property set: IfcEntity",
         "[Properties] IfcEntity| Element Specific ", "[Properties] IfcEntity| Element Specific "},
    };
    for (const Case& c : cases) {
        std::wstring caption, filter;
        std::string first, narrowed;
        // The handler is registered before the key is typed, because the chooser is modal and the
        // typing returns only after it closes. What it sees is copied into locals and compared
        // afterwards.
        WhenModalOpens([&](TCustomForm& form) {
            auto& chooser = dynamic_cast<gui::TformPropertyChoose&>(form);
            caption = chooser.Caption();
            // The filter text and the first dump are taken before more is typed, so they show the
            // effect of the opening letter alone.
            filter = chooser.filterEdit->Text();
            first = chooser.DumpTree();
            ui_test::type(c.more);
            ui_test::process_events();
            narrowed = chooser.DumpTree();
            // Escape leaves the report's columns as they were, so each following case starts from
            // the same rows.
            ui_test::key(Qt::Key_Escape);
        });
        // The click makes the cell current, and the letter then goes to that cell.
        ClickCell(ColumnsGrid(), displayOf(c.colId), c.row);
        ui_test::type(c.typed);
        ui_test::process_events();
        EXPECT_EQ(caption, c.caption) << c.cell;
        EXPECT_EQ(filter, std::wstring(1, c.typed[0])) << c.cell;
        EXPECT_EQ(first, c.first) << c.cell;
        EXPECT_EQ(narrowed, c.narrowed) << c.cell;
    }
}

// Opened by a double-click or by Enter, the chooser starts unfiltered: the
// Enter that opens the editor is no filter text, and what the user types
// next filters as it should.
TEST_F(ColumnsPage, AChooserOpenedByDoubleClickOrEnterStartsUnfiltered)
{
    UseSampleModel();
    RealChooser();
    OpenDialog();
    const std::string all = "[Miscellaneous] Object link| [Properties] IfcEntity| Element Specific Name| Element Specific ";
    struct Case {
        const char* how;
        int row, colId;
        std::string typed;
    } cases[] = {
        {"double-click on an existing column", 1, 2, "[Properties] Name| Element Specific "},
        {"Enter on an existing column", 2, 2, "[Properties] Name| Element Specific "},
        {"double-click on an existing column's set", 1, 3, "[Properties] IfcEntity| Element Specific "},
        {"double-click on the add row", 4, 2, "[Properties] Name| Element Specific "},
    };
    for (const Case& c : cases) {
        std::wstring filter;
        std::string opened, typed;
        WhenModalOpens([&](TCustomForm& form) {
            auto& chooser = dynamic_cast<gui::TformPropertyChoose&>(form);
            filter = chooser.filterEdit->Text();
            opened = chooser.DumpTree();
            // Text typed after opening must still filter: Na leaves Name out of the three entries,
            // and Ent matches the one entry the set cell offers.
            ui_test::type(c.colId == 3 ? "Ent" : "Na");
            ui_test::process_events();
            typed = chooser.DumpTree();
            ui_test::key(Qt::Key_Escape);
        });

        const TRect cell = ColumnsGrid().CellRect(displayOf(c.colId), c.row);
        // The case's description also selects the way of opening: a text that begins with Enter
        // takes the keyboard path, and the rest double-click. Rewording a description can
        // therefore change what is tested.
        if (std::string(c.how).rfind("Enter", 0) == 0) {
            ClickCell(ColumnsGrid(), displayOf(c.colId), c.row);
            Press(Qt::Key_Return);
        } else {
            ui_test::double_click(&ColumnsGrid(), cell.Left + 5, (cell.Top + cell.Bottom) / 2);
            ui_test::process_events();
        }
        EXPECT_EQ(filter, L"") << c.how;
        // For the set column the unfiltered list is already short, as it holds just the entry for
        // IfcEntity.
        EXPECT_EQ(opened, c.colId == 3 ? "[Properties] IfcEntity| Element Specific " : all) << c.how;
        EXPECT_EQ(typed, c.typed) << c.how;
    }
}

TEST_F(ColumnsPage, AUnitChangeConvertsByTheFactorAndAnUnknownUnitIsReadOnly)
{
    UseSampleModel();
    services->report.Columns.Clear();
    exporter::Column* length = AddColumn(L"Length", L"Qto_WallBaseQuantities");
    // Both names start as m. The multiplier is later checked against this starting unit, so
    // changing to mm must give 1000.
    length->Unit.Name = length->Unit.OriginalName = "m";
    exporter::Column* thermal = AddColumn(L"ThermalTransmittance", L"Pset_WallCommon");
    thermal->Unit.Name = thermal->Unit.OriginalName = "W/(m2K)";
    OpenDialog();
    const int unit = displayOf(8);
    // The state is a set of flags, hence the bit tests. W/(m2K) belongs to no unit family, so
    // there is nothing to convert it to and its cell is read-only.
    EXPECT_TRUE(ColumnsGrid().GetCellState(unit, 1) & gcsEditable);
    EXPECT_TRUE(ColumnsGrid().GetCellState(unit, 2) & gcsReadOnly);

    // The list opens as the edit starts; an item is chosen from it with the
    // mouse, then with keys, and the edit ends as a person ends it.
    QD_combo* combo = page().comboUnit;
    // The Qt combo box inside the wrapper is needed because the open list belongs to it, and the
    // mouse events are sent to that list.
    QComboBox* native = combo->Handle()->findChild<QComboBox*>();
    ASSERT_NE(native, nullptr);
    auto startEdit = [&] {
        const TRect cell = ColumnsGrid().CellRect(unit, 1);
        ui_test::double_click(&ColumnsGrid(), cell.Left + 5, (cell.Top + cell.Bottom) / 2);
        ui_test::process_events();
        EXPECT_TRUE(combo->Visible());
        EXPECT_TRUE(combo->DroppedDown()) << "the list stays open: opening it is no exit";
    };
    startEdit();
    // The list offers the whole length family of m: mm, cm, dm, m and km.
    ASSERT_EQ(combo->Items()->Count(), 5);
    clickListItem(native, combo->Items()->IndexOf(L"mm"));
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Visible()) << "choosing closes the list, not the edit";
    EXPECT_EQ(combo->Text(), L"mm");
    // Clicking another cell ends the edit and writes the unit to the column, so the column is
    // checked only after this.
    ClickCell(ColumnsGrid(), displayOf(2), 2);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(w1250_to_wide(length->Unit.Name), L"mm");
    EXPECT_DOUBLE_EQ(length->Unit.TagMultiplier, 1000.0);
    EXPECT_EQ(ColumnsGrid().GetCellText(unit, 1), L"mm");

    startEdit();
    // F4 closes the list that opened with the edit, and Alt+Down opens it again. Neither key may
    // end the edit.
    Press(Qt::Key_F4);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Visible());
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->DroppedDown());
    // The number and direction of key presses come from the list itself. With mm at 0 and m at 3
    // this gives three steps down.
    const int steps = combo->Items()->IndexOf(L"m") - combo->Items()->IndexOf(L"mm");
    for (int i = 0; i < std::abs(steps); ++i)
        Press(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    // Return has two jobs: with the list open it takes the item and closes the list, and the
    // second Return below ends the edit and stores the unit.
    Press(Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), L"m");
    Press(Qt::Key_Return);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(w1250_to_wide(length->Unit.Name), L"m");
    // Back in the unit the column started with, the factor from m to m is 1.
    EXPECT_DOUBLE_EQ(length->Unit.TagMultiplier, 1.0);
    EXPECT_EQ(ColumnsGrid().GetCellText(unit, 1), L"m");
}

TEST_F(ColumnsPage, TheRadiosSetTheScopeAndTheCheckedOneChangesNothing)
{
    UseSampleModel();
    OpenDialog();
    // Cleared after opening, so only the radio clicks below can set it again.
    services->report.NeedsRebuild = false;
    objects::Property gathered;
    // One gathered property serves as a marker: it must survive a click on the radio that is
    // already checked, and be dropped when the scope really changes.
    services->report.AvailableProperties[{L"S", L"P"}] = gathered;
    auto click = [](TControl* radio) {
        ui_test::click(radio, 6, radio->Height() / 2);
        ui_test::process_events();
    };
    click(page().radioAll);
    EXPECT_FALSE(services->report.NeedsRebuild);
    EXPECT_EQ(services->report.AvailableProperties.size(), 1u);

    click(page().radioSelected);
    EXPECT_EQ(services->report.Selector.Mode, 2);
    EXPECT_TRUE(services->report.NeedsRebuild);
    EXPECT_TRUE(services->report.AvailableProperties.empty());
}

TEST_F(ColumnsPage, RemoveDeletesTheMarkedColumnsOrElseTheCurrentOne)
{
    UseSampleModel();
    fiveColumns();
    OpenDialog();
    // B and D are marked while the current row is E. E has to survive the first Del, since marks
    // take precedence over the current row.
    ColumnsGrid().setChecks(2, true);
    ColumnsGrid().setChecks(4, true);
    ColumnsGrid().setRow(5);
    Press(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"A", L"C", L"E"}));
    // The marked rows are gone, so Del now falls back to the current row, which is A.
    ColumnsGrid().setRow(1);
    Press(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"C", L"E"}));
    // Del on the add row removes nothing.
    ColumnsGrid().setRow(3);
    Press(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"C", L"E"}));
    ColumnsGrid().setRow(1);
    // Ctrl+Down swaps the current column with the next, and the current row follows it from 1 to
    // 2.
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"E", L"C"}));
    EXPECT_EQ(ColumnsGrid().Row(), 2);
    // The column is now the last one, so a second press changes nothing and does not carry it past
    // the add row.
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"E", L"C"}));
}

// A column of a property the model lacks stays, in grey, until the Remove
// button's drop-down removes every such column at once.
TEST_F(ColumnsPage, TheRemoveDropDownRemovesTheColumnsTheModelDoesNotHave)
{
    UseSampleModel();
    services->report.Columns.Clear();
    AddColumn(L"FireRating", L"Pset_WallCommon");
    AddColumn(L"Colour", L"Pset_Paint");
    AddColumn(L"Name");
    AddColumn(L"Speed", L"Pset_WallCommon");
    OpenDialog();
    std::vector<bool> grey;
    for (int row = 1; row <= 4; ++row) {
        // The state call fills cellData() for this row, so it must come before the colour is read.
        ColumnsGrid().GetCellState(displayOf(2), row);
        grey.push_back(ColumnsGrid().cellData().textColor == 0x808080);
    }
    EXPECT_EQ(grey, (std::vector<bool>{false, true, false, true}));
    QD_custom_button* button = page().buttonRemove;
    // The menu answer is set up before the click that opens the menu. The click lands 3 pixels
    // from the right edge, on the drop-down part of the button.
    ui_test::answer_popup(L"Remove the columns the model does not have");
    ui_test::click(button, button->Width() - 3, button->Height() / 2);
    ui_test::process_events();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"FireRating", L"Name"}));
    // Four rows are the header, the two remaining columns and the add row.
    EXPECT_EQ(ColumnsGrid().RowCount(), 4);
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
    // The points were changed by hand, so the index built from them is brought up to date before
    // the dialog uses the gradient.
    column->Gradient.RebuildIndex();
    OpenDialog();
    // With this mode and 1005 hidden, only visible objects may be coloured.
    services->report.Selector.Mode = 3;
    host.SetVisible(1005, false);
    host.log.Clear();
    // The click makes the IsExternal column current, so its gradient is the one applied. The log
    // is cleared again afterwards so that redraws caused by the click are not counted.
    ClickCell(ColumnsGrid(), displayOf(2), 1);
    host.log.Clear();
    // The button itself colours; its drop-down part offers the restore.
    QD_custom_button* button = page().buttonUpdateColors;
    ui_test::click(button, 4, button->Height() / 2);
    ui_test::process_events();
    // One redraw must serve the whole model, however many objects receive a colour.
    EXPECT_EQ(CallTexts("invalidate").size(), 1u);
    EXPECT_EQ(host.display.colors.count(1005), 0u);  // hidden: not in scope
    EXPECT_EQ(host.display.colors.at(1006), 0xFF0000FFu);
    host.log.Clear();
    ui_test::answer_popup(L"Restore the model's colours");
    ui_test::click(button, button->Width() - 3, button->Height() / 2);
    ui_test::process_events();
    EXPECT_EQ(CallTexts("invalidate").size(), 1u);
    // Restoring takes the colour entries away altogether and does not write other colours over
    // them.
    EXPECT_TRUE(host.display.colors.empty());
}

} // namespace
} // namespace lumora_test
