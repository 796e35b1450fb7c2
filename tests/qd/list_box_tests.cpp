// The library's list box and date picker: columns, the virtual mode with its
// owner-supplied texts and first-item notification, Enter to the next
// control, and Esc back to the date of entry.
#include "qd/date_picker.h"
#include "qd/list_box.h"
#include "qd/standard_edit.h"
#include "tests/qd/control_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

using ListBoxes = ControlTest;

TEST_F(ListBoxes, ColumnWidthsStartWithOneColumnOf50)
{
    auto* list = add<QD_list_box>(10, 10, 120, 100);
    EXPECT_EQ(list->col_count(), 1);
    EXPECT_EQ(list->get_col_widths(0), 50);
    list->set_col_widths(0, 80);
    list->set_col_count(3);
    // Changing the number of columns keeps the widths already set; added columns start at 50.
    EXPECT_EQ(list->get_col_widths(0), 80);
    EXPECT_EQ(list->get_col_widths(2), 50);
    // Setting a width outside the columns is ignored, and reading one gives 0 instead of failing.
    list->set_col_widths(5, 10);
    EXPECT_EQ(list->get_col_widths(5), 0);
    EXPECT_EQ(list->get_col_widths(-1), 0);
    // Columns beyond the new count are dropped, so index 1 now reads as out of range.
    list->set_col_count(1);
    EXPECT_EQ(list->get_col_widths(1), 0);
}

TEST_F(ListBoxes, VirtualModeAsksTheOwnerForEveryText)
{
    auto* list = add<QD_list_box>(10, 10, 120, 100);
    form->Show();
    list->Items()->Add(L"Beton");
    EXPECT_EQ(list->GetString(0, 0, nullptr), "Beton");
    EXPECT_EQ(list->get_count(), 1);

    list->set_virtual(true);
    // In virtual mode the count is set directly and no longer comes from the stored items, of
    // which there is just one.
    list->set_count(1000);
    EXPECT_EQ(list->get_count(), 1000);
    EXPECT_EQ(list->Count(), 1000) << "the window holds the count";
    std::vector<std::string> asked;
    list->OnGetData = [&](TObject*, int index, int column, std::string& text, TColor* color) {
        asked.push_back(std::to_string(index) + ":" + std::to_string(column));
        // The literal is split because a hex escape takes every hex digit that follows: without
        // the break, d would be read as part of \xF3.
        text = "\xA3\xF3" "d\x9F " + std::to_string(index); // "Łódź n" in the library's code page
        // GetString accepts a null colour, as in the first check, so the handler tests the pointer
        // before writing.
        if (color)
            *color = clRed;
    };
    wchar_t buffer[64] = {};
    LRESULT length = list->Perform(LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::wstring(buffer), L"Łódź 7");
    // Six counts the characters of the converted text without the closing zero.
    EXPECT_EQ(length, 6);
    TColor color = clNone;
    EXPECT_EQ(list->GetString(3, 2, &color), "\xA3\xF3" "d\x9F 3");
    EXPECT_EQ(color, clRed);
    EXPECT_EQ(asked.back(), "3:2");

    // Moving the first visible item reports it once, with old and new index.
    std::vector<std::pair<int, int>> moves;
    list->OnTopIndexChanged = [&](TObject*, int old_index, int new_index) {
        moves.emplace_back(old_index, new_index);
        // Asks for a text from inside the notification: the list answers with an error, so a
        // handler must not count on reading items there.
        EXPECT_EQ(list->Perform(LB_GETTEXTLEN, 0, 0), LB_ERR) << "no texts while the move is reported";
    };
    list->SetTopIndex(10);
    // Two items are queried after one move, yet a single report from 0 to 10 is expected; going
    // back to 0 later adds the second.
    list->Perform(LB_GETTEXTLEN, 10, 0);
    list->Perform(LB_GETTEXTLEN, 11, 0);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 10}}));
    list->SetTopIndex(0);
    list->Perform(LB_GETTEXTLEN, 0, 0);
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(ListBoxes, EnterMovesOnFromListAndPicker)
{
    // Creation order sets the path of Enter: list, picker, edit, then back to the list.
    auto* list = add<QD_list_box>(10, 10, 120, 100);
    auto* picker = add<QD_date_picker>(10, 120, 120, 22);
    auto* edit = add<QD_line_edit>(140, 10, 120, 22);
    list->Items()->Add(L"Beton");
    form->Show();
    list->SetFocus();
    process_events();
    key(Qt::Key_Return);
    EXPECT_TRUE(picker->Focused());
    key(Qt::Key_Return);
    EXPECT_TRUE(edit->Focused());
    key(Qt::Key_Return);
    EXPECT_TRUE(list->Focused()) << "the walk wraps to the first control";

    // Disabling one control and hiding the other leaves the list as the only one that can take the
    // focus.
    edit->SetEnabled(false);
    picker->SetVisible(false);
    key(Qt::Key_Return);
    EXPECT_TRUE(list->Focused()) << "alone on its form the list keeps the focus";
}

TEST_F(ListBoxes, PickerEscRestoresTheDateOfEntry)
{
    auto* picker = add<QD_date_picker>(10, 10, 120, 22);
    auto* list = add<QD_list_box>(10, 40, 120, 100);
    picker->set_color(QD_COLOR_ACTV_BKGR, clAqua);
    // Set before the picker gets the focus, so this is the date of entry that Esc must bring back.
    picker->SetDate(TDateTime(45000));
    form->Show();
    picker->SetFocus();
    process_events();
    EXPECT_EQ(picker->Color(), clAqua);
    key(Qt::Key_Up);
    EXPECT_NE(picker->Date(), 45000.0) << "Up changes the date";
    key(Qt::Key_Escape);
    EXPECT_EQ(picker->Date(), 45000.0);
    EXPECT_TRUE(picker->Aborted());
    list->SetFocus();
    process_events();
    // Only the active background was given a colour, so on exit the picker returns to the default
    // window colour.
    EXPECT_EQ(picker->Color(), clWindow);
    picker->SetFocus();
    process_events();
    // Aborted outlasts the exit and is cleared by the next entry, as in the line edit.
    EXPECT_FALSE(picker->Aborted());
}

} // namespace
