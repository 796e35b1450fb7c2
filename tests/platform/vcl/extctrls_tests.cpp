// Panels, splitters, speed buttons, colour box, date picker, list view and
// hint window, driven by simulated input.
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/hint_window.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ui_test;

using ExtControls = FormTest;

// Presses at one point and releases at another, as a drag does.
void drag(TControl* c, int x0, int y0, int x1, int y1)
{
    // Positions are relative to the control and may be negative: MAKELPARAM keeps the low 16 bits
    // of each, so -100 is packed as 0xFF9C and has to be read back as signed. The messages go
    // straight to the control, wherever the real cursor is. The release carries no MK_LBUTTON,
    // since the button is up by then.
    c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
    c->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y1));
    c->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
}

TEST_F(ExtControls, SpeedButtonsClickAndStayDownInGroups)
{
    auto* bold = add<TSpeedButton>(10, 10, 23, 22);
    auto* left = add<TSpeedButton>(40, 10, 23, 22);
    auto* right = add<TSpeedButton>(70, 10, 23, 22);
    bold->OnClick = record("bold");
    left->OnClick = record("left");
    left->SetGroupIndex(1);
    right->SetGroupIndex(1);
    form->Show();
    click(bold, 5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"bold"}));
    EXPECT_FALSE(bold->Down()) << "a button outside a group never stays down";
    // The button is 23 by 22, so (-100, -100) is well outside it and the press has to be dropped
    // without a second event.
    drag(bold, 5, 5, -100, -100);
    EXPECT_EQ(events.size(), 1u) << "released outside, no click";

    click(left, 5, 5);
    EXPECT_TRUE(left->Down());
    // Both buttons are in group 1, so putting this one down raises the other.
    right->SetDown(true);
    EXPECT_FALSE(left->Down()) << "one down per group";
    right->SetDown(false);
    EXPECT_TRUE(right->Down()) << "the group keeps one down without AllowAllUp";
    // With this set, the same SetDown(false) that was refused just above is accepted.
    right->SetAllowAllUp(true);
    right->SetDown(false);
    EXPECT_FALSE(right->Down());

    bold->SetFlat(true);
    EXPECT_FALSE(bold->MouseInControl());
    bold->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(bold->MouseInControl());
    bold->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bold->MouseInControl());
}

TEST_F(ExtControls, PanelBevelsBorderAndClientArea)
{
    auto* panel = add<TPanel>(0, 0, 200, 100);
    panel->SetBorderWidth(4);
    panel->SetCaption(L"");
    auto* inner = add<TPanel>(0, 0, 10, 10, panel);
    inner->SetAlign(alClient);
    inner->SetBevelOuter(bvLowered);
    inner->SetColor(clWhite);
    form->Show();
    // The bevel takes 1 pixel and the border width 4, so 5 go on each side: 200 by 100 leaves 5 to
    // 195 across and 5 to 95 down.
    EXPECT_EQ(inner->BoundsRect(), TRect(5, 5, 195, 95)) << "one bevel and the border lie around the client";
    QImage image = grab(panel);
    EXPECT_EQ(pixel(image, 0, 0), ColorToRGB(clBtnHighlight)) << "raised: light top left";
    EXPECT_EQ(pixel(image, 199, 99), ColorToRGB(clBtnShadow)) << "dark bottom right";
    // Column 2 lies between the outer bevel in column 0 and the inner panel, which begins at
    // column 5.
    EXPECT_EQ(pixel(image, 2, 50), ColorToRGB(clBtnFace)) << "the border band has the face colour";
    EXPECT_EQ(pixel(image, 5, 5), ColorToRGB(clBtnShadow)) << "the inner panel is lowered";
    EXPECT_EQ(pixel(image, 100, 50), ColorToRGB(clWhite));
}

TEST_F(ExtControls, SplitterDragResizesTheControlBesideIt)
{
    auto* left = add<TPanel>(0, 0, 100, 300);
    left->SetAlign(alLeft);
    // Both are aligned left, and the splitter's starting position of 100 puts it directly after
    // the panel it is to resize.
    auto* splitter = add<TSplitter>(100, 0, 3, 300);
    splitter->SetAlign(alLeft);
    splitter->SetMinSize(40);
    splitter->OnMoved = record("moved");
    auto* rest = add<TPanel>(0, 0, 10, 10);
    rest->SetAlign(alClient);
    form->Show();
    ASSERT_EQ(splitter->ResizeControl(), left);
    // The pointer moves from 1 to 31, so the panel grows by 30, from 100 to 130.
    drag(splitter, 1, 50, 31, 50);
    EXPECT_EQ(left->Width(), 130);
    EXPECT_EQ(events, (std::vector<std::string>{"moved"}));
    // Coordinates count from the splitter, which has moved along with the panel. A pull of 201 to
    // the left would take the width of 130 below zero, and it stops at the minimum of 40.
    drag(splitter, 1, 50, -200, 50);
    EXPECT_EQ(left->Width(), 40) << "never below MinSize";
}

TEST_F(ExtControls, ColorBoxWithCustomColorsOnly)
{
    auto* box = add<TColorBox>(10, 10, 150, 22);
    box->OnGetColors = [](TObject*, TStrings* items) {
        // Each colour travels as the item's object, which is how Selected can return a colour for
        // an index and SetSelected can find the index for a colour.
        items->AddObject(L"Green", ColorObject(RGB(0, 128, 0)));
        items->AddObject(L"Blue", ColorObject(RGB(0, 0, 255)));
    };
    box->SetColorStyle(TColorBoxStyle{cbCustomColors});
    form->Show();
    ASSERT_EQ(box->Items()->Count(), 2);
    EXPECT_EQ(box->ColorNames(1), L"Blue");
    box->SetItemIndex(1);
    EXPECT_EQ(box->Selected(), RGB(0, 0, 255));
    box->SetSelected(RGB(0, 128, 0));
    EXPECT_EQ(box->ItemIndex(), 0);
    box->SetColorStyle(TColorBoxStyle{cbStandardColors, cbCustomColors});
    // The 2 custom colours now follow 16 standard ones.
    EXPECT_EQ(box->Items()->Count(), 18);
}

TEST_F(ExtControls, DatePickerChangesByTheUserAndClosesUp)
{
    auto* picker = add<TDateTimePicker>(10, 10, 150, 22);
    picker->OnChange = record("change");
    picker->OnCloseUp = record("closeup");
    form->Show();
    picker->SetDate(EncodeDate(2026, 12, 21));
    EXPECT_TRUE(events.empty()) << "setting Date fires nothing";
    picker->SetFocus();
    // Up steps whichever part of the date is current, so the check below asks only for a different
    // date and not for a certain one.
    key(Qt::Key_Up);
    EXPECT_EQ(events, (std::vector<std::string>{"change"}));
    EXPECT_NE(picker->Date(), EncodeDate(2026, 12, 21));

    events.clear();
    // The calendar is looked up by the object name Qt gives it, below the widget that has the
    // focus, so the picker must still be focused here. Where no such child exists, the rest of the
    // test is skipped.
    auto* popup = QApplication::focusWidget()->findChild<QWidget*>("qt_datetimedit_calendar");
    QWidget* calendar = popup ? popup->window() : nullptr;
    if (!calendar)
        GTEST_SKIP() << "no calendar window";
    calendar->show();
    // Hiding the window is what closing the calendar amounts to, and it must be reported once.
    calendar->hide();
    EXPECT_EQ(events, (std::vector<std::string>{"closeup"}));
}

TEST_F(ExtControls, ListViewItemsStateIconsSortAndHeader)
{
    auto* list = add<TListView>(10, 10, 300, 200);
    list->SetViewStyle(vsReport);
    list->SetRowSelect(true);
    TImageList states(nullptr);
    states.SetSize(13, 13);
    // A strip of 52 by 13 is cut into four pictures of 13 by 13, so the state index 3 used below
    // is the last valid one.
    TBitmap picture(13 * 4, 13);
    states.Add(&picture, nullptr);
    list->SetStateImages(&states);
    list->AddColumn(L"", 25);
    list->AddColumn(L"Nazwa", 150);
    int data[3] = {0, 1, 2};
    const wchar_t* names[] = {L"Volume", L"Area", L"Name"};
    for (int i = 0; i < 3; ++i) {
        TListItem* item = list->Items()->Add();
        item->SubItems()->Add(names[i]);
        item->SetStateIndex(i == 0 ? 3 : 1);
        // The item keeps only the pointer. It marks which row an item started as, which is checked
        // again after sorting.
        item->SetData(&data[i]);
    }
    std::vector<int> greyed;
    // This runs while the list paints, so greyed stays empty until the grab. Only the first item
    // has a state above 1. It may be painted more than once, hence the check of the front entry
    // and not of the count.
    list->OnCustomDrawItem = [&](TCustomListView* sender, TListItem* item, TCustomDrawState, bool&) {
        if (item->StateIndex() > 1) {
            sender->Canvas()->Font()->SetColor(clGrayText);
            greyed.push_back(item->Index());
        }
    };
    form->Show();
    grab(list);
    EXPECT_FALSE(greyed.empty());
    EXPECT_EQ(greyed.front(), 0);

    TRect bounds = list->Items()->Item(1)->DisplayRect(TListItem::drBounds);
    ASSERT_GT(bounds.Height(), 0);
    int y = bounds.Top + bounds.Height() / 2;
    // The first column is 25 wide: an offset of 5 hits the state icon in it, while 40 is already
    // in the second column.
    EXPECT_TRUE(list->GetHitTestInfoAt(bounds.Left + 5, y).Contains(htOnStateIcon));
    EXPECT_FALSE(list->GetHitTestInfoAt(bounds.Left + 40, y).Contains(htOnStateIcon));
    EXPECT_EQ(list->GetItemAt(bounds.Left + 40, y), list->Items()->Item(1));
    // At a height of 190 the point is below the three rows but still inside the list.
    EXPECT_TRUE(list->GetHitTestInfoAt(5, 190).Contains(htNowhere));

    // Sorting by the first subitem turns Volume, Area, Name into Area, Name, Volume. Area was
    // added second, so the first item's data must now read 1, which shows that the data moves with
    // its item.
    list->CustomSort([](TListItem* a, TListItem* b, int) { return a->SubItems()->Get(0).compare(b->SubItems()->Get(0)); },
                     0);
    EXPECT_EQ(list->Items()->Item(0)->SubItems()->Get(0), L"Area");
    EXPECT_EQ(*static_cast<int*>(list->Items()->Item(0)->Data()), 1);

    auto* header = reinterpret_cast<HWND>(list->Perform(LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    RECT hr{};
    GetWindowRect(header, &hr);
    EXPECT_GT(hr.bottom - hr.top, 0);

    std::vector<std::string> chosen;
    EXPECT_EQ(list->Selected(), nullptr) << "the focus selects no item";
    list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        chosen.push_back(std::to_string(item->Index()) + (selected ? "+" : "-"));
    };
    // Only the horizontal position comes from the rectangle taken before the sort; the row is
    // asked for afresh. An offset of 60 is in the second column, where row selection makes the
    // click count as well.
    click(list, bounds.Left + 60, list->Items()->Item(2)->DisplayRect(TListItem::drBounds).Top + 3);
    EXPECT_EQ(list->Selected(), list->Items()->Item(2));
    // Nothing was selected before, so there must be no entry for an item losing its selection.
    EXPECT_EQ(chosen, (std::vector<std::string>{"2+"}));
}

TEST_F(ExtControls, PaintBoxAndImagePaintOnTheirParent)
{
    auto* box = add<TPaintBox>(10, 10, 40, 20);
    box->OnPaint = [box](TObject*) {
        box->Canvas()->Brush()->SetColor(clRed);
        box->Canvas()->FillRect(box->ClientRect());
    };
    auto* image = add<TImage>(100, 10, 5, 5);
    TBitmap* picture = image->Picture()->Bitmap();
    picture->SetSize(16, 12);
    picture->Canvas()->Brush()->SetColor(clBlue);
    picture->Canvas()->FillRect(TRect(0, 0, 16, 12));
    // The picture already has its size at this point, so the control goes from 5 by 5 to 16 by 12.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 16) << "AutoSize takes the picture's size";
    EXPECT_EQ(image->Height(), 12);
    form->Show();
    QImage shot = grab(form);
    RECT ca = form->client_area();
    // The grab covers the whole form, so control positions are shifted by the client area's
    // corner. The image spans 100 to 116 across: 108 is inside it and 120 is 4 pixels past its
    // edge.
    EXPECT_EQ(pixel(shot, ca.left + 20, ca.top + 15), ColorToRGB(clRed));
    EXPECT_EQ(pixel(shot, ca.left + 108, ca.top + 15), ColorToRGB(clBlue));
    EXPECT_NE(pixel(shot, ca.left + 120, ca.top + 15), ColorToRGB(clBlue)) << "nothing beyond the picture";
}

// A hint window painted by its owner.
class PaintedHint : public THintWindow {
public:
    explicit PaintedHint(TComponent* owner) : THintWindow(owner) {}
    int painted = 0;

protected:
    void Paint() override
    {
        // Counts the call and then lets the base class draw, so the hint looks as usual while the
        // test learns that this override was reached.
        ++painted;
        THintWindow::Paint();
    }
};

TEST_F(ExtControls, HintWindowShowsTextAtARectangle)
{
    PaintedHint hint(nullptr);
    TRect need = hint.CalcHintRect(300, L"Przenieś w górę", nullptr);
    EXPECT_GT(need.Width(), 20);
    EXPECT_GT(need.Height(), 8);
    // Bounds takes a position and a size, unlike TRect, which takes two corners.
    hint.ActivateHint(Bounds(50, 60, need.Width(), need.Height()), L"Przenieś w górę");
    HWND w = hint.Handle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry().topLeft(), QPoint(50, 60));
    EXPECT_TRUE(w->windowFlags() & Qt::ToolTip);
    grab(&hint);
    EXPECT_GT(hint.painted, 0);
    // The window goes away here, so w must not be used after this call.
    hint.ReleaseHandle();
    EXPECT_FALSE(hint.HandleAllocated());
}

} // namespace
