// The accessible object of a tree grid, as an accessibility client sees it:
// through the window's WM_GETOBJECT answer, and through Qt's accessibility.
#include "grid_accessible_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace grid_test;

// Questions the tree grid of the GridAccessibility fixture through IAccessible and through Qt's
// interfaces, which share one numbering: a cell's id is row * 1000 + column + 1, so column 2 of
// row 5 is 5003, and Qt's child index is one less. Reading a name has a side effect, as the first
// cell read in the current column also announces the column, so the order of reads matters. Later
// tests follow the events, a change of rows and the deletion of the grid while a client still
// holds its object.
TEST(GridAccessibleIds, CellsAndIdsMapBothWays)
{
    EXPECT_EQ(QD::GridAccessible::cell_id(2, 5), 5003);
    EXPECT_EQ(QD::GridAccessible::id_column(5003), 2);
    EXPECT_EQ(QD::GridAccessible::id_row(5003), 5);
    EXPECT_EQ(QD::GridAccessible::cell_id(0, 0), 1);
}

TEST_F(GridAccessibility, WindowHandsOutOneObjectForItsClientArea)
{
    // Each call of object() hands over a reference of its own, which the test must release.
    IAccessible* first = object();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<IAccessible*>(grid->accessible()), first);
    IAccessible* again = object();
    EXPECT_EQ(again, first) << "made once and kept";
    EXPECT_EQ(grid->Perform(WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_WINDOW))), 0);
    // The answer holds a reference only until a client takes the object.
    LRESULT answer = grid->Perform(WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    IAccessible* taken = nullptr;
    EXPECT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&taken)), S_OK);
    EXPECT_EQ(taken, first);
    // Starts as a non-null value so that the check below proves the failed call cleared it. The
    // answer was already used up by the first taker.
    IAccessible* twice = reinterpret_cast<IAccessible*>(1);
    EXPECT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&twice)), E_INVALIDARG);
    EXPECT_EQ(twice, nullptr);
    IEnumVARIANT* children = nullptr;
    EXPECT_EQ(first->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children)), S_OK);
    void* none = reinterpret_cast<void*>(1);
    // The two interface ids differ, so the condition is false and the made-up GUID is asked for,
    // one the object does not implement.
    EXPECT_EQ(first->QueryInterface(IID_IUnknown == IID_IAccessible ? IID_IUnknown : GUID{1, 2, 3, {}}, &none),
              E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    children->Release();
    // Three references to the same object: two from object() and one from ObjectFromLresult.
    for (IAccessible* held : {first, again, taken})
        held->Release();
    // Switched off, the grid leaves the request to its base.
    QD_column_grid::EnableAccessibility = false;
    IAccessible* standard = object();
    QD_column_grid::EnableAccessibility = true;
    ASSERT_NE(standard, nullptr);
    EXPECT_NE(standard, static_cast<IAccessible*>(grid->accessible()));
    EXPECT_EQ(role(standard, CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    standard->Release();
}

TEST_F(GridAccessibility, AnswersRowsCellsNamesRolesStatesAndFocus)
{
    IAccessible* acc = object();
    ASSERT_NE(acc, nullptr);
    LONG count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    // The count is the columns plus 1000 for each row, header included: 6003 for 3 columns and 6
    // rows. It bounds the ids and is not the number of cells.
    EXPECT_EQ(count, 3 + 6 * 1000);
    EXPECT_EQ(name(acc, CHILDID_SELF), L"GridTree");
    EXPECT_EQ(role(acc, CHILDID_SELF), ROLE_SYSTEM_TABLE);

    // The current column is 1; the first cell read there names its column
    // once, the following cells of the column only by their text.
    ASSERT_EQ(grid->Col(), 1);
    // The order counts: the read at row 3 uses up the announcement of column 1, so row 2 gives
    // bare text. Column 2 is not current and gets no prefix, row 0 answers the title, and column 0
    // has no text.
    struct Read {
        int col, row;
        const wchar_t* name;
    } reads[] = {
        {1, 3, L"Kolumna:Name:a2"}, {1, 2, L"a1"}, {2, 4, L"v-b"}, {1, 0, L"Name"}, {0, 5, L""},
    };
    for (const Read& r : reads)
        EXPECT_EQ(name(acc, QD::GridAccessible::cell_id(r.col, r.row)), r.name) << r.col << "," << r.row;
    // Moving to another column makes an announcement due again, for that column.
    grid->SetCol(2);
    EXPECT_EQ(name(acc, QD::GridAccessible::cell_id(2, 5)), L"Kolumna:Value:v-c");
    EXPECT_EQ(name(acc, QD::GridAccessible::cell_id(2, 1)), L"v-a");
    EXPECT_EQ(role(acc, QD::GridAccessible::cell_id(2, 1)), ROLE_SYSTEM_CELL);

    // Values and descriptions are not offered; ids outside the cells, and
    // ids of another type, are refused.
    BSTR text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(acc->get_accValue(Child(2003), &text), E_NOTIMPL);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(acc->get_accDescription(Child(2003), &text), E_NOTIMPL);
    EXPECT_EQ(acc->get_accName(Child(count + 1), &text), E_INVALIDARG);
    EXPECT_EQ(acc->get_accName(Child(-3), &text), E_INVALIDARG);
    VARIANT wrong;
    wrong.vt = VT_BSTR;
    wrong.bstrVal = nullptr;
    EXPECT_EQ(acc->get_accName(wrong, &text), E_INVALIDARG);
    IDispatch* cell = nullptr;
    // S_FALSE with a null object means the cell has no object of its own; clients keep asking the
    // grid by id.
    EXPECT_EQ(acc->get_accChild(Child(2003), &cell), S_FALSE);
    EXPECT_EQ(cell, nullptr);

    // States and focus: the current cell is focused only while the grid is.
    grid->SetRow(3);
    const LONG current = QD::GridAccessible::cell_id(2, 3);
    VARIANT selection;
    // The selection is the current cell even while another control has the focus; here it is 3 *
    // 1000 + 2 + 1 = 3003.
    EXPECT_EQ(value_of(acc->get_accSelection(&selection), selection), current);
    EXPECT_EQ(state(acc, current), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE);
    VARIANT focus;
    EXPECT_EQ(acc->get_accFocus(&focus), S_FALSE);
    EXPECT_EQ(focus.vt, VT_EMPTY);
    grid->SetFocus();
    ui_test::process_events();
    ASSERT_TRUE(grid->Focused());
    EXPECT_EQ(state(acc, current), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(state(acc, QD::GridAccessible::cell_id(1, 3)), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE);
    EXPECT_TRUE(state(acc, CHILDID_SELF) & STATE_SYSTEM_FOCUSED) << "the window's own state";
    // The focus query answers with the grid itself, so the focused cell is told only by its state
    // or by the selection.
    EXPECT_EQ(value_of(acc->get_accFocus(&focus), focus), CHILDID_SELF);
    IDispatch* parent = nullptr;
    EXPECT_EQ(acc->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    parent->Release();

    // A grid that selects whole rows names a row by all its cells.
    grid->SetOptions(grid->Options() | goRowSelect);
    // Each cell adds a line break, a dash and its text; the first is empty, so its dash stands
    // alone. No column is announced in this mode.
    EXPECT_EQ(name(acc, QD::GridAccessible::cell_id(1, 3)), L"\n- \n- a2\n- v-a2");
    EXPECT_EQ(role(acc, QD::GridAccessible::cell_id(1, 3)), ROLE_SYSTEM_ROW);
    acc->Release();
}

TEST_F(GridAccessibility, EnumeratesEveryChildId)
{
    IAccessible* acc = object();
    ASSERT_NE(acc, nullptr);
    IEnumVARIANT* ids = nullptr;
    ASSERT_EQ(acc->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&ids)), S_OK);
    VARIANT got[4];
    ULONG fetched = 0;
    EXPECT_EQ(ids->Next(3, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(got[0].lVal, 1);
    EXPECT_EQ(got[2].lVal, 3);
    // A refused call must not move the position: it stays at 3, and skipping 5997 brings it to
    // 6000.
    EXPECT_EQ(ids->Next(1, nullptr, &fetched), E_INVALIDARG);
    EXPECT_EQ(ids->Skip(5997), S_OK);
    IEnumVARIANT* copy = nullptr;
    ASSERT_EQ(ids->Clone(&copy), S_OK);
    // Four are asked for and three are left, so the call delivers those and reports S_FALSE.
    EXPECT_EQ(ids->Next(4, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u) << "ids 6001 to 6003";
    EXPECT_EQ(got[0].lVal, 6001);
    EXPECT_EQ(got[2].lVal, 6003);
    EXPECT_EQ(copy->Next(1, got, &fetched), S_OK) << "the copy keeps its own position";
    EXPECT_EQ(got[0].lVal, 6001);
    EXPECT_EQ(ids->Skip(1), S_FALSE);
    EXPECT_EQ(ids->Reset(), S_OK);
    EXPECT_EQ(ids->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0].lVal, 1);
    copy->Release();
    ids->Release();
    acc->Release();
}

TEST_F(GridAccessibility, FocusAndSelectionEventsNameTheCell)
{
    const HWND window = grid->Handle();
    // Keeps only the events of this grid's window and empties the log, so each call tells what
    // happened since the previous one.
    auto events_since = [&] {
        std::vector<std::string> out;
        for (const WinEvent& e : win_event_log())
            if (e.window == window)
                out.push_back((e.event == EVENT_OBJECT_FOCUS ? "focus " : "select ") + std::to_string(e.child));
        clear_win_event_log();
        return out;
    };
    grid->SetRow(2);
    // Drops whatever the row change logged, leaving only the focus event to be checked.
    clear_win_event_log();
    grid->SetFocus();
    ui_test::process_events();
    EXPECT_EQ(events_since(), (std::vector<std::string>{"focus 2002"}));
    ui_test::key(Qt::Key_Down);
    // The selection is raised before the focus, both for row 3 in column 1: 3 * 1000 + 1 + 1.
    EXPECT_EQ(events_since(), (std::vector<std::string>{"select 3002", "focus 3002"}));
    // A click selects a cell of another column and row.
    TRect r = grid->CellRect(1, 5);
    ui_test::click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(events_since(), (std::vector<std::string>{"select 5002", "focus 5002"}));
}

TEST_F(GridAccessibility, QtAccessibilityReadsTheCellsAndFollowsTheFocus)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->Handle());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isValid());
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QString("GridTree"));
    EXPECT_EQ(table->childCount(), 3 + 6 * 1000);
    QAccessibleInterface* cell = table->child(QD::GridAccessible::cell_id(1, 4) - 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    // The first read spends the announcement of the current column, so the same cell then answers
    // with its text alone.
    EXPECT_EQ(cell->text(QAccessible::Name), QString("Kolumna:Name:b"));
    EXPECT_EQ(cell->text(QAccessible::Name), QString("b"));
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(table->indexOfChild(cell), QD::GridAccessible::cell_id(1, 4) - 1);
    EXPECT_TRUE(cell->state().selectable);
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(table->child(6003), nullptr) << "past the last id";

    grid->SetRow(4);
    grid->SetFocus();
    ui_test::process_events();
    QAccessibleInterface* focused = table->focusChild();
    ASSERT_NE(focused, nullptr);
    // The same interface object comes back for the cell, not a second one for the same id.
    EXPECT_EQ(focused, cell);
    EXPECT_TRUE(focused->state().focused);
    ui_test::key(Qt::Key_Down);
    focused = table->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QString("c"));
    EXPECT_FALSE(cell->state().focused);
    // The grid goes: its interfaces go with its widget.
    const QAccessible::Id id = QAccessible::uniqueId(table);
    delete grid;
    grid = nullptr;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// Qt keeps the interfaces of cells it was given; when the rows change they
// go, so none answers for a row that moved away or no longer exists.
TEST_F(GridAccessibility, CellInterfacesGoWhenTheRowsChange)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->Handle());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->childCount(), 3 + 6 * 1000);
    QAccessibleInterface* c = table->child(QD::GridAccessible::cell_id(1, 5) - 1);
    QAccessibleInterface* a = table->child(QD::GridAccessible::cell_id(1, 1) - 1);
    ASSERT_TRUE(c && a);
    // This read also uses up the column announcement, which is why the moved row below answers
    // plain "c".
    EXPECT_EQ(c->text(QAccessible::Name), QString("Kolumna:Name:c"));
    // Ids are noted now since the interfaces are about to go and only an id can still be looked up
    // then.
    const QAccessible::Id c_id = QAccessible::uniqueId(c);
    const QAccessible::Id a_id = QAccessible::uniqueId(a);

    // The user collapses a (Shift+Left on its row): header, a, b, c.
    grid->SetRow(1);
    grid->SetFocus();
    ui_test::process_events();
    ui_test::key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(grid->RowCount(), 4);
    // The last use of the old pointer; from here on c and a are checked by their ids.
    EXPECT_FALSE(c->isValid()) << "made for other rows";
    EXPECT_EQ(table->childCount(), 3 + 4 * 1000);
    // With a1 and a2 hidden, c moves from row 5 to row 3 and needs a new interface under id 3002.
    QAccessibleInterface* moved = table->child(QD::GridAccessible::cell_id(1, 3) - 1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->text(QAccessible::Name), QString("c"));
    EXPECT_TRUE(moved->isValid());
    EXPECT_EQ(QAccessible::accessibleInterface(c_id), nullptr) << "its row is gone";
    // Row 1 still shows a, yet its interface goes too: a change of rows ends even those whose row
    // kept its place.
    EXPECT_EQ(QAccessible::accessibleInterface(a_id), nullptr) << "made for other rows";
    EXPECT_EQ(table->child(QD::GridAccessible::cell_id(1, 5) - 1), nullptr);
    EXPECT_EQ(table->indexOfChild(moved), QD::GridAccessible::cell_id(1, 3) - 1);
}

TEST_F(GridAccessibility, ObjectIsDisconnectedWhenTheGridGoes)
{
    IAccessible* acc = object();
    ASSERT_NE(acc, nullptr);
    IEnumVARIANT* ids = nullptr;
    ASSERT_EQ(acc->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&ids)), S_OK);
    // The client's references outlive the grid, so the object and the enumerator must go on
    // answering without it.
    delete grid;
    grid = nullptr;
    // Starts at 7 to show that a failing call still writes zero.
    LONG count = 7;
    EXPECT_EQ(acc->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(count, 0);
    BSTR text = nullptr;
    EXPECT_EQ(acc->get_accName(Child(CHILDID_SELF), &text), RPC_E_DISCONNECTED);
    VARIANT focus;
    EXPECT_EQ(acc->get_accFocus(&focus), RPC_E_DISCONNECTED);
    VARIANT got;
    ULONG fetched = 9;
    // The enumerator acts as if it had run out, with nothing fetched, where the object itself
    // reports the disconnection.
    EXPECT_EQ(ids->Next(1, &got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    IEnumVARIANT* copy = nullptr;
    EXPECT_EQ(ids->Clone(&copy), E_OUTOFMEMORY);
    // Both references are still the client's to release, although the grid is gone.
    ids->Release();
    acc->Release();
}
