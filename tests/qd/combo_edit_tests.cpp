// The combo edit driven by typing, keys and the mouse: completion from the
// list, the drop-down's size and place, navigation while open and picking
// an item with the mouse.
#include "qd/combo_edit.h"
#include "qd/standard_edit.h"
#include "tests/qd/control_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

// A combo edit with three items above a plain edit that gives Tab somewhere to go. The button is
// shown because the list refuses to open without it, and the form is shown before the combo gets
// the focus. events collects the drop-down notifications in order.
struct ComboEdits : ControlTest {
    QD_combo_edit* combo = nullptr;
    QD_line_edit* edit = nullptr;
    std::vector<std::string> events;
    void SetUp() override
    {
        ControlTest::SetUp();
        combo = add<QD_combo_edit>(10, 10, 120, 22);
        edit = add<QD_line_edit>(10, 50, 120, 22);
        for (const wchar_t* item : {L"Beton", L"Beton C20", L"Stal"})
            combo->List()->Items()->Add(item);
        combo->set_show_button(true);
        combo->OnDropDown = [this](TObject*) { events.push_back("down"); };
        combo->OnDropUp = [this](TObject*) { events.push_back("up"); };
        form->Show();
        combo->SetFocus();
        process_events();
    }
    // After a completion the selection is exactly the part that was added, so the next typed
    // character replaces it.
    std::wstring selected() { return combo->Text().substr(static_cast<size_t>(combo->SelStart()), static_cast<size_t>(combo->SelLength())); }
};

TEST_F(ComboEdits, TypingCompletesFromTheFirstMatchingItem)
{
    // The steps build on one another, so their order matters. "Bet" leaves "on" selected; typing
    // "on" makes the whole item, with nothing left to add. The blank rules out "Beton" and moves
    // on to "Beton C20". Backspace removes only the selected "C20" and must not complete again, or
    // the user could never delete a suggestion.
    struct Step {
        QString typed;
        int key;
        std::wstring text;
        std::wstring completed;
    } steps[] = {
        {"B", 0, L"Beton", L"eton"},
        {"e", 0, L"Beton", L"ton"},
        {"t", 0, L"Beton", L"on"},
        {"on", 0, L"Beton", L""},
        {" ", 0, L"Beton C20", L"C20"},
        {"", Qt::Key_Backspace, L"Beton ", L""},
        {"X", 0, L"Beton X", L""},
    };
    for (const Step& s : steps) {
        if (s.key)
            key(s.key);
        else
            type(s.typed);
        EXPECT_EQ(combo->Text(), s.text) << s.typed.toStdString();
        EXPECT_EQ(selected(), s.completed) << s.typed.toStdString();
    }
    combo->SetText(L"");
    type("b");
    EXPECT_EQ(combo->Text(), L"b") << "completion is case-sensitive";
    // An empty text finds nothing, although every item begins with it; otherwise clearing the
    // field would bring back the first item.
    EXPECT_EQ(combo->findItem(L""), -1);
    EXPECT_EQ(combo->findItem(L"Stal"), 2);
}

TEST_F(ComboEdits, ListOpensBelowOrAboveWithMeasuredHeight)
{
    // With the three from the fixture there are 30 items, more than the 14 rows the window shows,
    // so the height below is the upper limit and not the length of the list.
    for (int i = 0; i < 27; ++i)
        combo->List()->Items()->Add(L"Item " + std::to_wstring(i));
    key(Qt::Key_F4);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    QD_drop_down_window* window = combo->DropDownWindow();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Width(), 251) << "MinDropWidth on a narrower control, plus one";
    int item = combo->measure_item(0);
    EXPECT_GT(item, 6);
    EXPECT_EQ(window->Height(), 14 * item + 3);
    // The window starts one pixel left of the client area and on its last row, so it overlaps the
    // lower edge by a pixel. The point is converted because the window is placed in screen
    // coordinates.
    TPoint below = combo->ClientToScreen(TPoint(-1, combo->Height() - 1));
    EXPECT_EQ(window->Left(), below.x);
    EXPECT_EQ(window->Top(), below.y);
    key(Qt::Key_F4);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(window->Visible());

    // Near the bottom of the desktop it opens above the control.
    form->SetTop(Screen->DesktopHeight() - 100);
    process_events();
    key(Qt::Key_F4);
    TPoint top = combo->ClientToScreen(TPoint(-1, combo->Height() - 1));
    // top.y - Height() is one pixel above the client area, and the window's lower edge has to meet
    // that point.
    EXPECT_EQ(window->Top(), top.y - combo->Height() - window->Height());
    key(Qt::Key_F4);

    combo->set_show_button(false);
    key(Qt::Key_F4);
    // Both ways in are tried, the key and the direct call, since a check in the key handler alone
    // would let this one through.
    combo->setDroppedDown(true);
    EXPECT_FALSE(combo->DroppedDown()) << "without a visible button the list never opens";
}

TEST_F(ComboEdits, KeysWhileOpenMoveThroughTheList)
{
    combo->SetText(L"Beton C20");
    key(Qt::Key_F4);
    EXPECT_EQ(combo->List()->ItemIndex(), 1) << "the item of the text is selected on opening";
    // Moving in the list writes the item into the edit at once and selects all of it, so Enter has
    // nothing left to copy when it closes the list.
    key(Qt::Key_Down);
    EXPECT_EQ(combo->Text(), L"Stal");
    EXPECT_EQ(selected(), L"Stal");
    key(Qt::Key_Home);
    EXPECT_EQ(combo->Text(), L"Beton");
    key(Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(combo->Text(), L"Beton") << "Enter only closes the list";

    key(Qt::Key_F4);
    key(Qt::Key_Tab);
    // The list closes as the focus moves, so pending events must be handled before the state is
    // checked.
    process_events();
    EXPECT_FALSE(combo->DroppedDown()) << "leaving closes the list";
    EXPECT_TRUE(edit->Focused());
}

TEST_F(ComboEdits, AShortListShowsEveryItemWholeWithoutAScrollBar)
{
    combo->List()->Items()->Add(L"Drewno");
    key(Qt::Key_F4);
    ASSERT_TRUE(combo->DroppedDown());
    process_events();
    QD_drop_down_window* window = combo->DropDownWindow();
    QD_list_box* list = combo->List();
    // Heights are added item by item, since they are measured separately. The window adds 3 pixels
    // to the sum, the same as for the long list.
    int items = 0;
    for (int i = 0; i < 4; ++i)
        items += combo->measure_item(i);
    EXPECT_EQ(window->Height(), items + 3);
    EXPECT_GE(list->ClientHeight(), items) << "the list's own border leaves room for the four items";
    // The last item ends exactly at the sum, so the list is not scrolled and has no gaps between
    // its items.
    EXPECT_EQ(list->ItemRect(3).Bottom, items);

    const QImage image = grab(window);
    save_png(window, "combo_drop_down.png");
    // Each item is a vertical gradient: a row has one colour from the list's
    // left to its right unless a scroll bar stands at the right.
    TPoint origin = list->ClientToScreen(TPoint(0, 0));
    // The image covers the whole window while item rectangles are relative to the list, so the
    // difference of the two screen origins is added to every coordinate.
    TPoint window_origin = window->ClientToScreen(TPoint(0, 0));
    int left = origin.x - window_origin.x, top = origin.y - window_origin.y;
    int differing_rows = 0;
    // Each row whose pixels near the left and right edges differ adds one, so a single scroll bar
    // would show up as many differing rows.
    for (int y = top; y < top + items; ++y)
        differing_rows += pixel(image, left + list->ClientWidth() - 2, y) != pixel(image, left + 1, y);
    EXPECT_EQ(differing_rows, 0);
    TRect last = list->ItemRect(3);
    EXPECT_LE(top + last.Bottom, image.height()) << "the last item is not clipped";
    EXPECT_EQ(pixel(image, left + list->ClientWidth() / 2, top + last.Bottom - 2),
              pixel(image, left + 1, top + last.Bottom - 2))
        << "the last item's lower part is shown";
}

TEST_F(ComboEdits, ClickingAnItemPicksItAndCloses)
{
    key(Qt::Key_F4);
    QD_list_box* list = combo->List();
    // The rectangle is read after opening, when the list has its final size. Index 2 is "Stal",
    // and the point lies a few pixels inside the item, away from its border.
    TRect r = list->ItemRect(2);
    click(list, r.Left + 5, r.Top + 3);
    process_events();
    EXPECT_EQ(combo->Text(), L"Stal");
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Focused());
}

} // namespace
