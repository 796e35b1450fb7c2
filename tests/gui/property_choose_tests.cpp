// The property chooser driven as a person would: typing in the grid and the
// filter, clicks on ticks, headers and buttons, and its modal loop answered.
#include "gui/property_choose.h"

#include "data/settings.h"
#include "qd/grids/tree_grid.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"
#include "qd/panel.h"
#include "platform/vcl/actions.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cwchar>
#include <set>

namespace {

using gui::TformPropertyChoose;

// Walls with the "Lumora" set, names and entities in two sets, and
// properties that the chooser does not offer.
const char* model = R"({"objects": [{"id": 100, "entity": "IfcProject", "name": "P", "children": [
  {"id": 101, "entity": "IfcWall", "properties": {
     "Lumora": {"Wall10": 1.5, "Wall2": {"value": 2, "unit": "m2"}, "Class": "Brick"},
     " Element Specific": {"IfcEntity": "IfcWall", "Name": "South wall"},
     "Pset_WallCommon": {"Name": "Common name", "IsExternal": true}}},
  {"id": 102, "entity": "IfcSlab", "properties": {
     "Lumora": {"Code": "EF_30"},
     "Other": {"Height": 3.0}}}]}]})";

// Drives the chooser over the small model above in two ways. Make returns a shown dialog that the
// test works on directly, while tests of the modal loop register their steps with
// ui_test::answer_modal first, because the modal call does not return until the dialog closes.
// Rows are looked up by name, since sorting and filtering move them.
class PropertyChooser : public lumora_test::GuiFixture {
protected:
    PropertyChooser() { Model(model); }

    Settings& settings() { return services->GetSettings(); }

    // Makes the dialog (not shown) in a mode for a property.
    std::unique_ptr<TformPropertyChoose> Make(int mode, const exporter::Property& property = {})
    {
        dialog.reset(NewObject<TformPropertyChoose>(mode, property));
        dialog->Show();
        ui_test::process_events();
        // Moving out of the member leaves it null and gives the caller ownership, so the dialog is
        // deleted when the test's own pointer goes, ahead of the fixture. A member is not moved
        // implicitly on return, hence the explicit move.
        return std::move(dialog);
    }
    void Type(TformPropertyChoose& d, const std::wstring& keys)
    {
        d.grid->SetFocus();
        for (wchar_t c : keys) {
            // Sends the character straight to the grid, so "\b" works as a backspace too. Events
            // are processed after each one, so the filter has settled before the next character
            // arrives.
            d.grid->Perform(WM_CHAR, c, 0);
            ui_test::process_events();
        }
    }
    // A click in the middle of a cell (display column and row).
    void Click(TformPropertyChoose& d, int col, int row)
    {
        TRect r = d.grid->CellRect(col, row);
        ui_test::click(d.grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ui_test::process_events();
    }
    int CheckOf(TformPropertyChoose& d, int row)
    {
        // Grid column 1 holds the ticks. A state of 1 means ticked and 2 partly ticked, which for
        // a group means some of its entries.
        d.grid->getCellData(1, row, false, nullptr, d.grid->CellRect(1, row));
        return d.grid->cellData().checkState;
    }
    // Returns the first row with the name, or -1 when there is none; "*" accepts any set. Group
    // rows are found the same way, by their caption. "Name" exists in two sets, so pass the set
    // where it matters which one is meant.
    int RowOf(TformPropertyChoose& d, const std::wstring& name, const std::wstring& set = L"*")
    {
        for (int row = 1; row < d.grid->RowCount(); ++row) {
            auto* node = static_cast<gui::Node*>(d.grid->getNode(row));
            // A row may have no node, so the pointer is tested before its property is read.
            if (node && node->property.Name == name && (set == L"*" || node->property.Set == set))
                return row;
        }
        return -1;
    }

    std::unique_ptr<TformPropertyChoose> dialog;
};

// Pset_WallCommon's IsExternal and Other's Height are in the model but must not appear. Within the
// Lumora set Wall10 comes before Wall2, because the build order compares names character by
// character; only a click on a header sorts by the numbers in them.
TEST_F(PropertyChooser, ListsOnlyTheLumoraSetTheEntityAndNamesWithTheObjectLink)
{
    auto d = Make(2);
    // The stored sort is by set, the build order (name, then set) kept within one set.
    EXPECT_EQ(d->DumpTree(), "[Miscellaneous] Object link| "
                             "[Properties] IfcEntity| Element Specific Name| Element Specific "
                             "Class|Lumora Code|Lumora Wall10|Lumora Wall2|Lumora Name|Pset_WallCommon ");
    ui_test::save_png(d.get(), PictureFolder() + "/property_chooser.png");
}

TEST_F(PropertyChooser, WithoutPropertySetsNamesMergeTheSetColumnHidesAndResultsHaveNoSet)
{
    auto d = Make(2);
    EXPECT_FALSE(d->grid->getColHidden(3));
    d->checkUsePropertySets->SetChecked(false); // as a click does
    EXPECT_FALSE(settings().usePropertySets);
    EXPECT_TRUE(d->grid->getColHidden(3));
    // Each name once, with the first of its sets in map order.
    EXPECT_EQ(d->DumpTree(), "[Miscellaneous] Object link| [Properties] IfcEntity| Element Specific "
                             "Name| Element Specific Class|Lumora Code|Lumora Wall10|Lumora Wall2|Lumora ");
    // Only moves to the row and ticks nothing. With no ticks, GetResult returns the current row.
    Click(*d, 2, RowOf(*d, L"Name"));
    std::vector<exporter::Property> out;
    d->GetResult(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Name, L"Name");
    EXPECT_EQ(out[0].Set, L"") << "without sets the result has none";
}

// In natural order the digits count as numbers, so Wall2 comes before Wall10. The direction
// applies within a group: Miscellaneous stays above Properties both ways. The two entries called
// Name also keep their order by set when the sort is flipped.
TEST_F(PropertyChooser, HeaderClicksSortNaturallyByNameAndFlipTheDirection)
{
    auto d = Make(0);
    TRect r = d->grid->CellRect(2, 0);
    ui_test::click(d->grid, (r.Left + r.Right) / 2, 5);
    ui_test::process_events();
    EXPECT_EQ(settings().propertyWindowSortColumn, 2);
    EXPECT_EQ(d->DumpTree(), "[Miscellaneous] Object link| [Properties] Class|Lumora Code|Lumora "
                             "IfcEntity| Element Specific Name| Element Specific Name|Pset_WallCommon "
                             "Wall2|Lumora Wall10|Lumora ");
    EXPECT_EQ(d->grid->SortColType(), sctUp);
    ui_test::click(d->grid, (r.Left + r.Right) / 2, 5);
    ui_test::process_events();
    EXPECT_FALSE(settings().propertyWindowSortAscending);
    EXPECT_EQ(d->grid->SortColType(), sctDown);
    EXPECT_EQ(d->DumpTree(), "[Miscellaneous] Object link| [Properties] Wall10|Lumora Wall2|Lumora "
                             "Name| Element Specific Name|Pset_WallCommon IfcEntity| Element Specific "
                             "Code|Lumora Class|Lumora ");
    // A header other than name and set does nothing.
    TRect value = d->grid->CellRect(4, 0);
    ui_test::click(d->grid, (value.Left + value.Right) / 2, 5);
    // Still 2, the name column, after the click on the header of column 4.
    EXPECT_EQ(settings().propertyWindowSortColumn, 2);
}

TEST_F(PropertyChooser, FilterWithCaseAndWholeWordOptions)
{
    exporter::Property name;
    name.Name = L"Name";
    auto d = Make(1, name);
    EXPECT_EQ(d->DumpTree(), "[Properties] Name| Element Specific Name|Pset_WallCommon ")
        << "mode 1 offers the sets of the column's name, without the link";
    // Deletes the first dialog before the second is made; assigning directly would have both alive
    // for a moment.
    d.reset();
    d = Make(2);
    // Each case gives a filter, its two options and the tree expected. "wall" also finds Name,
    // through its set Pset_WallCommon. As a whole word "Wall" finds nothing, since Wall10 and
    // WallCommon run on. "#" stands for a digit, so "Wall#" leaves out WallCommon. A lone "["
    // matches nothing. The last case takes its expected tree while the array is built, before any
    // filter is set.
    struct Case {
        const wchar_t* filter;
        bool caseSensitive, wholeWords;
        std::string tree;
    } cases[] = {
        {L"wall", false, false, "[Properties] Wall10|Lumora Wall2|Lumora Name|Pset_WallCommon "},
        {L"wall", true, false, ""},
        {L"Wall", true, false, "[Properties] Wall10|Lumora Wall2|Lumora Name|Pset_WallCommon "},
        {L"Wall", true, true, ""},
        {L"code", false, true, "[Properties] Code|Lumora "},
        {L"Wall#", false, false, "[Properties] Wall10|Lumora Wall2|Lumora "},
        {L"[", false, false, ""},
        {L"", false, false, d->DumpTree()},
    };
    for (const Case& c : cases) {
        settings().filterCaseSensitive = c.caseSensitive;
        settings().filterWholeWords = c.wholeWords;
        // The options are written straight to the settings, which does not run the filter. Some
        // neighbouring cases share the same text, so another text is set in between to make the
        // next call a real change.
        d->SetFilterText(L"x");
        d->SetFilterText(c.filter);
        EXPECT_EQ(d->DumpTree(), c.tree) << std::string(c.filter, c.filter + wcslen(c.filter));
    }
    // Toggling an option re-runs the filter and keeps the setting.
    settings().filterCaseSensitive = false;
    // The last case left whole words off, so only case decides here: "WALL" finds entries until
    // the action below turns case sensitivity on.
    d->SetFilterText(L"WALL");
    EXPECT_NE(d->DumpTree(), "");
    d->actionCaseSensitive->Execute();
    EXPECT_TRUE(settings().filterCaseSensitive);
    EXPECT_EQ(d->DumpTree(), "");
    // An empty result shows a placeholder in the first row below the header, and that row cannot
    // be accepted.
    EXPECT_EQ(d->grid->GetCellText(2, 1), L"No data");
    EXPECT_FALSE(d->buttonOk->Enabled());
}

TEST_F(PropertyChooser, HighlightedMatchesAndTheFilterPanelColour)
{
    auto d = Make(2);
    // Remembered so that the last line can check that clearing the filter brings the colour back.
    TColor normal = d->panelFilter->Color();
    EXPECT_EQ(d->Highlight(L"Name"), L"Name") << "no filter, no marks";
    d->SetFilterText(L"am");
    EXPECT_EQ(d->panelFilter->Color(), static_cast<TColor>(0xB6F7FC));
    int row = RowOf(*d, L"Name", L" Element Specific");
    // A text with marks begins with the character U+0163 and wraps each match in sl tags. Without
    // a match or a filter the text comes back unchanged, with no such prefix.
    EXPECT_EQ(d->grid->GetCellText(2, row), L"\u0163N<sl>am</sl>e");
    // A zero-width space is put after the text's own '<', so that "<b>" is shown as written and is
    // not read as a tag.
    EXPECT_EQ(d->Highlight(L"<b>am"), L"\u0163<\u200Bb><sl>am</sl>") << "the text's own '<' starts no tag";
    // Two matches side by side get a pair of tags each and are not joined.
    EXPECT_EQ(d->Highlight(L"amam"), L"\u0163<sl>am</sl><sl>am</sl>");
    ui_test::save_png(d.get(), PictureFolder() + "/property_chooser.png");
    QImage picture = ui_test::grab(d->grid);
    // The highlighted "am" is drawn on its own background inside the cell.
    TRect cell = d->grid->CellRect(2, row);
    // Collects the colours along one line near the bottom of the cell, where "Name" has no
    // descenders, so that backgrounds are compared and not letters. The two pixels left out at
    // each side keep the cell's borders away.
    std::set<COLORREF> backs;
    for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
        backs.insert(ui_test::pixel(picture, x, cell.Bottom - 3));
    EXPECT_GE(backs.size(), 2u) << "a highlight colour besides the row's background";
    d->actionHighlightFilter->Execute();
    EXPECT_FALSE(settings().filterHighlightResults);
    EXPECT_EQ(d->grid->GetCellText(2, row), L"Name");
    d->SetFilterText(L"");
    EXPECT_EQ(d->panelFilter->Color(), normal);
}

// The seven entries of Properties are IfcEntity, Class, Code, Wall10, Wall2 and Name twice. The
// header covers both groups, so it stays partly ticked until the object link is ticked as well.
TEST_F(PropertyChooser, TicksOfGroupsAndHeaderAreTriState)
{
    auto d = Make(2);
    int properties = RowOf(*d, L"Properties");
    Click(*d, 1, properties);
    EXPECT_EQ(d->Chosen().size(), 7u) << "a group ticks all its entries";
    EXPECT_EQ(d->HeaderCheckState(), 2) << "the link is not ticked";
    Click(*d, 1, RowOf(*d, L"Object link"));
    EXPECT_EQ(d->HeaderCheckState(), 1);
    // A second click on a ticked entry unticks it, which turns both its group and the header back
    // to partly ticked.
    Click(*d, 1, RowOf(*d, L"Wall2"));
    EXPECT_EQ(CheckOf(*d, properties), 2) << "some of the group";
    EXPECT_EQ(d->HeaderCheckState(), 2);
    TRect header = d->grid->CellRect(1, 0);
    ui_test::click(d->grid, (header.Left + header.Right) / 2, 5);
    ui_test::process_events();
    EXPECT_EQ(d->HeaderCheckState(), 1) << "a partly ticked header ticks all";
    ui_test::click(d->grid, (header.Left + header.Right) / 2, 5);
    ui_test::process_events();
    EXPECT_TRUE(d->Chosen().empty()) << "unticking the header clears all";
}

TEST_F(PropertyChooser, TickedEntriesHiddenByTheFilterAreNotReturned)
{
    std::vector<exporter::Property> out;
    // Registered before ChooseProperties, which blocks in its modal loop until these steps press
    // OK.
    ui_test::answer_modal([this](TCustomForm* form) {
        auto& d = *dynamic_cast<TformPropertyChoose*>(form);
        Click(d, 1, RowOf(d, L"Wall2"));
        Click(d, 1, RowOf(d, L"Code"));
        // "wa" keeps Wall10, Wall2 and the Name of Pset_WallCommon and hides Code.
        Type(d, L"wa");
        // The filter does not untick anything: both entries are still chosen, and Code is dropped
        // only when the result is made.
        EXPECT_EQ(d.Chosen().size(), 2u);
        d.buttonOk->Click();
    });
    // The last argument is the character that opened the chooser; 0 means none, so the filter
    // starts empty.
    ASSERT_TRUE(TformPropertyChoose::ChooseProperties(out, {}, 0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Name, L"Wall2");
    EXPECT_EQ(out[0].Set, L"Lumora");
    EXPECT_EQ(out[0].Unit, L"m2");
}

TEST_F(PropertyChooser, TypingInTheGridEditsTheFilter)
{
    ui_test::answer_modal([this](TCustomForm* form) {
        auto& d = *dynamic_cast<TformPropertyChoose*>(form);
        EXPECT_EQ(d.filterEdit->Text(), L"W") << "the key that opened the chooser";
        Type(d, L"al");
        EXPECT_EQ(d.filterEdit->Text(), L"Wal");
        Type(d, L"\b");
        EXPECT_EQ(d.filterEdit->Text(), L"Wa");
        // Typing into the grid changes the text of the filter edit, so the focus is put on the
        // grid explicitly to test its own handling of the key.
        d.grid->SetFocus();
        ui_test::key(Qt::Key_Backspace, Qt::ControlModifier);
        ui_test::process_events();
        EXPECT_EQ(d.filterEdit->Text(), L"");
        Type(d, L"\b");
        EXPECT_EQ(d.filterEdit->Text(), L"") << "an empty filter is left alone";
        // In the filter edit Ctrl+Backspace clears too, leaving no character.
        d.filterEdit->SetFocus();
        ui_test::type("Code");
        ui_test::key(Qt::Key_Backspace, Qt::ControlModifier);
        ui_test::process_events();
        EXPECT_EQ(d.filterEdit->Text(), L"");
        // Cancelling ends the modal loop and makes ChooseProperties return false.
        d.buttonCancel->Click();
    });
    std::vector<exporter::Property> out;
    EXPECT_FALSE(TformPropertyChoose::ChooseProperties(out, {}, L'W'));
}

// OK needs either a current row that is a property or at least one tick. The same group row is
// visited three times: with nothing ticked it refuses twice, and after Code is ticked it accepts.
TEST_F(PropertyChooser, OkOnlyOnARowThatAccepts)
{
    auto d = Make(2);
    Click(*d, 2, RowOf(*d, L"Properties"));
    EXPECT_FALSE(d->buttonOk->Enabled()) << "a group row with nothing ticked";
    Click(*d, 2, RowOf(*d, L"Class"));
    EXPECT_TRUE(d->buttonOk->Enabled());
    Click(*d, 2, RowOf(*d, L"Properties"));
    EXPECT_FALSE(d->buttonOk->Enabled());
    Click(*d, 1, RowOf(*d, L"Code"));
    Click(*d, 2, RowOf(*d, L"Properties"));
    EXPECT_TRUE(d->buttonOk->Enabled()) << "something ticked";
}

TEST_F(PropertyChooser, ReportColumnsAreHighlightedAndTheCurrentPropertyIsBoldAndSelected)
{
    auto* column = new exporter::Column;
    column->Name = L"Code";
    column->Set = L"Lumora";
    // Added before the dialog is made, so that the chooser finds the column in the report when it
    // fills its list.
    services->Report().Columns.Add(column);
    exporter::Property current;
    current.Set = L"Lumora";
    current.Name = L"Wall10";
    // Made directly and not with Make, because Make shows the dialog and ShowModal needs one that
    // is not yet visible.
    auto d = std::unique_ptr<TformPropertyChoose>(NewObject<TformPropertyChoose>(0, current));
    ui_test::answer_modal([this](TCustomForm* form) {
        auto& d = *dynamic_cast<TformPropertyChoose*>(form);
        int wall = RowOf(d, L"Wall10"), code = RowOf(d, L"Code");
        EXPECT_EQ(d.grid->Row(), wall);
        // GetCellState returns a set of flags, so each one is tested with a mask: bold marks the
        // current property, highlighted one that the report already has as a column.
        EXPECT_TRUE(d.grid->GetCellState(2, wall) & gcsBold);
        EXPECT_FALSE(d.grid->GetCellState(2, code) & gcsBold);
        EXPECT_TRUE(d.grid->GetCellState(2, code) & gcsHighlighted);
        EXPECT_FALSE(d.grid->GetCellState(2, RowOf(d, L"Class")) & gcsHighlighted);
        EXPECT_EQ(Screen->ActiveControl(), d.grid);
        d.SetModalResult(mrCancel);
    });
    EXPECT_EQ(d->ShowModal(), mrCancel);
    EXPECT_EQ(d->Caption(), L"Change column: Wall10");
}

TEST_F(PropertyChooser, OptionsPersistInTheSettingsFile)
{
    {
        // The inner block deletes the dialog before the settings that it uses are replaced below.
        auto d = Make(2);
        d->actionWholeWords->Execute();
        d->actionSingleLine->Execute();
        d->checkShowAvailableProp->SetChecked(true);
        EXPECT_FALSE(d->grid->OneLineList());
    }
    // Two steps are needed: a single reset would build the new object, which reads the file,
    // before deleting the old one, which writes it. The new settings would then miss the changes.
    services->settings.reset(); // written when deleted
    services->settings.reset(NewObject<Settings>((folder.Path() / "settings.xml").wstring()));
    EXPECT_TRUE(settings().filterWholeWords);
    EXPECT_FALSE(settings().singleLineProperty);
    EXPECT_TRUE(settings().showAvailableProperties);
    auto d = Make(2);
    EXPECT_TRUE(d->actionWholeWords->Checked());
    EXPECT_TRUE(d->checkShowAvailableProp->Checked());
    EXPECT_FALSE(d->grid->OneLineList());
}

TEST_F(PropertyChooser, ToggleButtonsLookPressedWhileOnAndASecondClickLetsThemUp)
{
    auto d = Make(2);
    struct Case {
        const char* name;
        QD_custom_button* button;
        // Points into the live settings, so the loop sees each change that a click makes.
        bool* setting;
    };
    const Case cases[] = {{"case sensitive", d->buttonCaseSensitive, &settings().filterCaseSensitive},
                          {"whole words", d->buttonWholeWords, &settings().filterWholeWords},
                          {"highlight", d->buttonHighlightFilter, &settings().filterHighlightResults},
                          {"single line", d->buttonSingleLine, &settings().singleLineProperty}};
    // The pressed face fills the strip left of the image; a raised flat
    // button leaves the panel's colour there.
    auto pressed = [](QD_custom_button* b) {
        // Grabs the parent panel and compares two pixels: one in the panel's corner for the plain
        // colour and one two pixels inside the button's left edge at half its height. They differ
        // when the pressed face is drawn.
        ui_test::process_events();
        const QImage panel = ui_test::grab(b->Parent());
        const COLORREF plain = ui_test::pixel(panel, 1, 1);
        return ui_test::pixel(panel, b->Left() + 2, b->Top() + b->Height() / 2) != plain;
    };
    for (const Case& c : cases) {
        // Copied before any click, because the setting changes below. The two expected values,
        // first the opposite and then this one, work for buttons that start on as well as off, and
        // leave the setting as it was found.
        const bool on = *c.setting;
        EXPECT_EQ(c.button->Down(), on) << c.name;
        EXPECT_EQ(pressed(c.button), on) << c.name;
        for (bool expected : {!on, on}) {
            ui_test::click(c.button, c.button->Width() / 2, c.button->Height() / 2);
            EXPECT_EQ(*c.setting, expected) << c.name;
            EXPECT_EQ(c.button->Down(), expected) << c.name;
            EXPECT_EQ(pressed(c.button), expected) << c.name;
        }
    }
    // Turns one button over once more, so that the saved picture shows it changed from its
    // starting state.
    ui_test::click(d->buttonCaseSensitive, 4, 4);
    ui_test::save_png(d->panelFilter, PictureFolder() + "/property_chooser_toggles.png");
}

} // namespace
