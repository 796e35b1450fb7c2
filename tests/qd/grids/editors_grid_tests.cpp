// In-cell editing: the editors grid opening its column editors from typed
// characters, Enter and double-clicks, the edit controls handing their
// navigation keys back through their adapter, and the grid moving on.
#include "grid_fixture.h"

#include "qd/grids/editors_grid.h"
#include "qd/combo.h"
#include "qd/date_picker.h"
#include "qd/combo_edit.h"
#include "qd/multi_edit.h"
#include "qd/standard_edit.h"

#include "platform/win/message_box.h"

#include <map>

using namespace grid_test;

namespace {

// Columns 1 and 2 have line editors, column 3 none; the owner answers the
// texts "c,r" and can make rows read-only or check-box cells.
struct EditorsGrid : ::testing::Test {
    Tables tables;
    TForm* form = nullptr;
    QD_editors_grid* grid = nullptr;
    QD_line_edit* edit1 = nullptr;
    QD_line_edit* edit2 = nullptr;
    std::map<int, std::uint32_t> rowState; // extra state bits by row
    std::vector<std::wstring> exits;      // editor text when it was left

    void SetUp() override
    {
        ui_test::ensure_application();
        QD_standard_grid::DefaultFontTable = tables.fonts.data();
        QD_standard_grid::DefaultTextElemTable = tables.elems.data();
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(320, 220);
        grid = new QD_editors_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 320, 220);
        grid->SetDefaultColWidth(60);
        grid->TGridModel::SetDefaultRowHeight(20);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetOptions(grid->Options() | goEditing);
        grid->OnCellData = [this](TObject*, GridCellData& cell) {
            cell.text = std::to_wstring(cell.col) + L"," + std::to_wstring(cell.row);
            if (auto it = rowState.find(cell.row); it != rowState.end() && cell.col >= 1) {
                cell.state |= it->second;
                if (it->second & gcsReadOnly)
                    cell.state &= ~gcsEditable;
            }
        };
        edit1 = new QD_line_edit(form);
        edit1->SetParent(form);
        edit2 = new QD_line_edit(form);
        edit2->SetParent(form);
        for (QD_line_edit* e : {edit1, edit2})
            e->OnExit = [this, e](TObject*, bool&) { exits.push_back(e->Text()); };
        for (QD_line_edit* e : {edit1, edit2})
            e->SetAutoSelect(false);
        grid->setColEditors(1, edit1);
        grid->setColEditors(2, edit2);
        form->Show();
        grid->UpdateView();
        grid->SetFocus();
        ui_test::process_events();
        exits.clear();
    }
    void TearDown() override
    {
        delete form;
        ui_test::process_events();
        QD_standard_grid::DefaultFontTable = nullptr;
        QD_standard_grid::DefaultTextElemTable = nullptr;
    }
    void type_on_grid(wchar_t ch)
    {
        grid->Perform(WM_CHAR, ch, 0);
        ui_test::process_events();
    }
    // A navigation key typed in the open editor, with its posted follow-up.
    void key_in(TWinControl* editor, WORD key)
    {
        editor->Perform(WM_KEYDOWN, key, 0);
        ui_test::process_events();
    }
    void go(int col, int row)
    {
        grid->SetCol(col);
        grid->SetRow(row);
    }
    std::string cell() const { return std::to_string(grid->Col()) + "," + std::to_string(grid->Row()); }
};

} // namespace

TEST_F(EditorsGrid, TypedLetterOpensTheEditorWithTheCellTextAndAppendsIt)
{
    go(1, 2);
    type_on_grid(L'x');
    ASSERT_TRUE(edit1->Visible());
    EXPECT_EQ(grid->getActiveEditor(), edit1);
    EXPECT_EQ(edit1->Parent(), grid);
    EXPECT_FALSE(edit1->TabStop());
    EXPECT_TRUE(edit1->Focused());
    EXPECT_EQ(edit1->Text(), L"1,2x");
    EXPECT_EQ(edit1->SelStart(), 4);
    // The editor covers the cell grown by a pixel on every side.
    TRect r = grid->CellRect(1, 2);
    EXPECT_EQ(edit1->Left(), r.Left - 1);
    EXPECT_EQ(edit1->Top(), r.Top - 1);
    EXPECT_EQ(edit1->Width(), r.Width() + 2);
    EXPECT_EQ(edit1->Height(), r.Height() + 2);
    // The grid's own drawing shows what is being typed.
    EXPECT_EQ(grid->GetCellText(1, 2), L"1,2x");
}

TEST_F(EditorsGrid, CellsThatOpenNoEditor)
{
    int presses = 0;
    grid->OnKeyPress = [&](TObject*, wchar_t&) { ++presses; };
    // '+' is swallowed before the owner's key-press event.
    go(1, 1);
    type_on_grid(L'+');
    EXPECT_FALSE(edit1->Visible());
    EXPECT_EQ(presses, 0);
    // A column without editor is read-only; the character reaches the owner.
    go(3, 1);
    type_on_grid(L'a');
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(presses, 1);
    // The owner makes one row read-only although its column has an editor.
    rowState[2] = gcsReadOnly;
    go(1, 2);
    type_on_grid(L'a');
    EXPECT_FALSE(edit1->Visible());
    EXPECT_FALSE(grid->EditorMode());
    // The owner refuses that a character opens the editor.
    grid->OnCanActivateEditor = [](TObject*, wchar_t key) { return key != L'q'; };
    go(1, 3);
    type_on_grid(L'q');
    EXPECT_FALSE(edit1->Visible());
    type_on_grid(L'w');
    EXPECT_TRUE(edit1->Visible());
}

TEST_F(EditorsGrid, NavigationKeysCloseTheEditorAndMoveToTheNextEditableCell)
{
    struct Case {
        WORD key;
        int col, row;
        const char* expected;
    };
    const Case cases[] = {
        {VK_TAB, 1, 1, "2,1"},    // next column
        {VK_RETURN, 2, 1, "1,2"}, // column 3 is read-only: first editable of the next row
        {VK_ESCAPE, 1, 3, "2,3"},
        {VK_RETURN, 2, 4, "2,4"}, // nothing after the last row: stays
        {VK_DOWN, 1, 2, "1,3"},   // the grid's own row step
        {VK_UP, 2, 3, "2,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.col) + "," + std::to_string(c.row));
        go(c.col, c.row);
        grid->SetFocus();
        type_on_grid(L'z');
        TWinControl* editor = grid->getActiveEditor();
        ASSERT_NE(editor, nullptr);
        key_in(editor, c.key);
        EXPECT_FALSE(editor->Visible());
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_TRUE(grid->Focused());
        EXPECT_EQ(cell(), c.expected);
        EXPECT_EQ(grid->lastKey(), 0);
    }
    // Each exit let the owner read the edited text.
    ASSERT_EQ(exits.size(), 6u);
    EXPECT_EQ(exits[0], L"1,1z");
}

TEST_F(EditorsGrid, LeavingWithoutAKeyClosesTheEditorInPlace)
{
    go(2, 2);
    type_on_grid(L'k');
    ASSERT_TRUE(edit2->Visible());
    grid->SetFocus();
    ui_test::process_events();
    EXPECT_FALSE(edit2->Visible());
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(cell(), "2,2");
}

TEST_F(EditorsGrid, OwnerChoosesTheNextCell)
{
    grid->OnSelectNextCell = [](TObject*, int oldCol, int oldRow, int& newCol, int& newRow, wchar_t key) {
        EXPECT_EQ(key, VK_TAB);
        newCol = oldCol;
        newRow = oldRow + 2;
    };
    int selections = 0;
    grid->OnSelectCell = [&](TObject*, int, int, bool&) { ++selections; };
    go(1, 1);
    selections = 0;
    type_on_grid(L'a');
    key_in(edit1, VK_TAB);
    EXPECT_EQ(cell(), "1,3");
    // The owner's selection handler is kept off during the search and called
    // once for the cell reached.
    EXPECT_EQ(selections, 1);
}

TEST_F(EditorsGrid, EnterAndDoubleClickOpenTheEditor)
{
    go(2, 3);
    type_on_grid(L'\r');
    EXPECT_TRUE(edit2->Visible());
    EXPECT_EQ(edit2->Text(), L"2,3"); // the Enter is not typed into it
    key_in(edit2, VK_ESCAPE);

    grid->SetDblClickActivateEditor(true);
    int before = 0;
    grid->OnBeforeDblClick = [&](TObject*) { ++before; };
    TRect r = grid->CellRect(1, 2);
    ui_test::double_click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ui_test::process_events();
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(edit1->Visible());
    key_in(edit1, VK_ESCAPE);

    // A check-box cell keeps the ordinary double-click.
    rowState[4] = gcsCheckbox;
    r = grid->CellRect(1, 4);
    ui_test::double_click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ui_test::process_events();
    EXPECT_EQ(before, 2);
    EXPECT_FALSE(edit1->Visible());
}

TEST_F(EditorsGrid, EditorRegistration)
{
    // Beyond the column count nothing is set; outside the list there is none.
    grid->setColEditors(4, edit1);
    EXPECT_EQ(grid->getColEditors(4), nullptr);
    EXPECT_EQ(grid->getColEditors(-1), nullptr);
    EXPECT_EQ(grid->getColEditors(3), nullptr);
    // A control that cannot serve is refused and the entry is kept.
    TEdit* plain = new TEdit(form);
    try {
        grid->setColEditors(3, plain);
        ADD_FAILURE() << "a plain edit was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), L"Niedozwolony typ edytora w QD_editors_grid!");
    }
    EXPECT_EQ(grid->getColEditors(3), nullptr);
    delete plain;
    // Replacing an editor detaches the old one.
    QD_line_edit* spare = new QD_line_edit(form);
    grid->setColEditors(3, spare);
    EXPECT_EQ(spare->gridCapability().grid(), grid);
    EXPECT_FALSE(spare->Visible());
    grid->setColEditors(3, edit1);
    EXPECT_EQ(spare->gridCapability().grid(), nullptr);
    // One control serving two columns leaves both when destroyed.
    delete edit1;
    edit1 = nullptr;
    EXPECT_EQ(grid->getColEditors(1), nullptr);
    EXPECT_EQ(grid->getColEditors(3), nullptr);
    EXPECT_EQ(grid->getColEditors(2), edit2);
    delete spare;
}

TEST_F(EditorsGrid, MultiLineEditorIsAdoptedWithoutScrollBarsAndFollowsTheKeys)
{
    auto* memo = new QD_multi_edit(form);
    memo->SetParent(form);
    memo->SetScrollBars(ssVertical);
    grid->setColEditors(3, memo);
    EXPECT_EQ(memo->Parent(), grid);
    EXPECT_EQ(memo->ScrollBars(), ssNone);
    EXPECT_FALSE(memo->TabStop());
    go(3, 1);
    type_on_grid(L'm');
    ASSERT_TRUE(memo->Visible());
    EXPECT_EQ(memo->Text(), L"3,1m");
    // Down without Ctrl moves the caret; with Ctrl it leaves the editor.
    key_in(memo, VK_DOWN);
    EXPECT_TRUE(memo->Visible());
    memo->Perform(WM_KEYDOWN, VK_TAB, 0);
    ui_test::process_events();
    EXPECT_FALSE(memo->Visible());
    EXPECT_EQ(cell(), "1,2");
}

// A multi-line editor that does not select its text on entry continues it
// where it ends, takes every key the grid's form would otherwise take, and
// makes its row taller as soon as a line is added.
TEST_F(EditorsGrid, MultiLineEditorContinuesItsTextAndGrowsItsRow)
{
    auto* memo = new QD_multi_edit(form);
    memo->SetParent(form);
    memo->SetAutoSelect(false);
    grid->setColEditors(3, memo);
    go(3, 1);
    type_on_grid(L'\r');
    ASSERT_TRUE(memo->Visible());
    EXPECT_EQ(memo->SelStart(), 3) << "the caret stands after \"3,1\"";
    EXPECT_NE(memo->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0) << "Enter, Esc and the arrows reach it";
    const int before = grid->RowHeights(1);

    ui_test::type("x");
    EXPECT_EQ(memo->Text(), L"3,1x");
    ui_test::key(Qt::Key_Return);
    ui_test::type("second");
    ui_test::process_events();
    EXPECT_EQ(memo->Text(), L"3,1x\r\nsecond");
    EXPECT_GT(grid->RowHeights(1), before) << "the row grows with the second line";
}

// A combo editor that ends the cell edit when an item is chosen: by Enter
// or by a click on the item, the editor closes and the grid has the focus;
// without the option Enter only closes the list.
TEST_F(EditorsGrid, ChoosingInAComboEditorEndsTheCellEditWhenAsked)
{
    auto* combo = new QD_combo_edit(form);
    combo->SetParent(form);
    combo->set_show_button(true);
    for (const wchar_t* item : {L"Beton", L"Cegła", L"Stal"})
        combo->List()->Items()->Add(item);
    std::vector<std::wstring> left;
    combo->OnExit = [&](TObject*, bool&) { left.push_back(combo->Text()); };
    grid->setColEditors(3, combo);
    auto open = [&] {
        go(3, 1);
        type_on_grid(L'\r');
        ASSERT_TRUE(combo->Visible());
        ui_test::key(Qt::Key_F4);
        ASSERT_TRUE(combo->DroppedDown());
        EXPECT_EQ(combo->List()->Cursor(), crArrow) << "the pointer over the list is the arrow";
    };

    open();
    ui_test::key(Qt::Key_Down);
    ui_test::key(Qt::Key_Return);
    ui_test::process_events();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Visible()) << "without the option the edit goes on";
    EXPECT_TRUE(combo->Focused());
    key_in(combo, VK_ESCAPE);

    combo->ExitAfterCloseUp = true;
    left.clear();
    open();
    ui_test::key(Qt::Key_Down);
    ui_test::key(Qt::Key_Return);
    ui_test::process_events();
    EXPECT_FALSE(combo->Visible()) << "Enter on the list ends the cell edit";
    EXPECT_TRUE(grid->Focused());
    ASSERT_EQ(left.size(), 1u);

    left.clear();
    open();
    QD_list_box* list = combo->List();
    const TRect r = list->ItemRect(2);
    ui_test::click(list, r.Left + 5, r.Top + 3);
    ui_test::process_events();
    EXPECT_FALSE(combo->Visible()) << "a click on an item ends the cell edit";
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(left, (std::vector<std::wstring>{L"Stal"}));
}

TEST(GridCapability, EnterCharacterIsSwallowedOutsideAGridWithAnOptionalBeep)
{
    ui_test::ensure_application();
    std::vector<UINT> beeps;
    win::SetMessageBeepHook([&](UINT type) { beeps.push_back(type); });
    TForm* form = NewObject<TForm>(nullptr);
    auto* edit = new QD_line_edit(form);
    edit->SetParent(form);
    QD_grid_capability& adapter = edit->gridCapability();
    wchar_t ch = L'\r';
    EXPECT_FALSE(adapter.key_press(ch));
    EXPECT_EQ(ch, 0);
    EXPECT_TRUE(beeps.empty());
    QD_grid_capability::BeepOnEnter = true;
    ch = L'\r';
    adapter.key_press(ch);
    QD_grid_capability::BeepOnEnter = false;
    EXPECT_EQ(beeps.size(), 1u);
    // Without a grid no key is taken.
    WORD key = VK_TAB;
    EXPECT_FALSE(adapter.key_down(key, TShiftState()));
    EXPECT_EQ(adapter.key(), 0);
    win::SetMessageBeepHook(nullptr);
    delete form;
}

TEST_F(EditorsGrid, ComboLivesBesideTheGridAndDatePickerReadsTheCellDate)
{
    auto* combo = new QD_combo(form);
    combo->SetParent(form);
    grid->setColEditors(3, combo);
    EXPECT_EQ(combo->Parent(), grid->Parent());
    EXPECT_FALSE(combo->TabStop());
    grid->SetLeft(7);
    go(3, 1);
    type_on_grid(L'\r');
    ASSERT_TRUE(combo->Visible());
    TRect r = grid->CellRect(3, 1);
    EXPECT_EQ(combo->Left(), r.Left - 1 + 7 + 1);
    EXPECT_EQ(combo->ComboHeight(), r.Height() + 2 - 6);
    EXPECT_EQ(combo->Text(), L"3,1");
    key_in(combo, VK_TAB);
    EXPECT_FALSE(combo->Visible());

    auto* picker = new QD_date_picker(form);
    grid->setColEditors(3, picker);
    EXPECT_EQ(picker->Parent(), grid);
    struct Case {
        const wchar_t* text;
        int year, month, day;
    };
    const Case cases[] = {{L"24.12.2026", 2026, 12, 24}, {L"2025-03-07", 2025, 3, 7}};
    for (const Case& c : cases) {
        grid->OnCellData = [&](TObject*, GridCellData& cell) { cell.text = c.text; };
        go(3, 2);
        grid->SetFocus();
        type_on_grid(L'\r');
        ASSERT_TRUE(picker->Visible());
        EXPECT_EQ(picker->Date(), EncodeDate(c.year, c.month, c.day));
        key_in(picker, VK_ESCAPE);
        EXPECT_FALSE(picker->Visible());
    }
    // Not a date: today.
    grid->OnCellData = [](TObject*, GridCellData& cell) { cell.text = L"soon"; };
    go(3, 3);
    grid->SetFocus();
    type_on_grid(L'\r');
    EXPECT_EQ(static_cast<int>(picker->Date()), static_cast<int>(Date()));
}
