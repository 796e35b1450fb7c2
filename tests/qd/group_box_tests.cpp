// The group boxes: the etched frame, the check group's columns and the
// label group's title column, as laid out and as a person clicks them.
#include "qd/group_box.h"
#include "tests/qd/control_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

using GroupBoxes = ControlTest;

// Lists the top-left corners of the visible check boxes in item order. Hidden items are left out,
// so an entry's position in the result can differ from its item index.
std::vector<TPoint> places(QD_check_group* group)
{
    std::vector<TPoint> out;
    for (int i = 0; i < group->CheckBoxes()->Count(); ++i) {
        CheckBoxItem* item = group->CheckBoxes()->Item(i);
        if (item->Visible())
            out.push_back(TPoint(item->check_box()->Left(), item->check_box()->Top()));
    }
    return out;
}

TEST_F(GroupBoxes, CheckGroupFillsColumnsTopToBottom)
{
    // Items are added between BeginUpdate and EndUpdate while the font is still untouched, so the
    // zero checks below see the state before row height is measured.
    auto* group = add<QD_check_group>(10, 10, 212, 150);
    group->CheckBoxes()->BeginUpdate();
    for (const wchar_t* caption : {L"Beton", L"Stal", L"Drewno", L"Szkło", L"Cegła"})
        static_cast<CheckBoxItem*>(group->CheckBoxes()->Add())->SetCaption(caption);
    group->CheckBoxes()->EndUpdate();
    EXPECT_EQ(group->row_height(), 0) << "no font change yet";
    EXPECT_EQ(group->CheckBoxes()->Item(0)->check_box()->Height(), 0);

    TFont font;
    font.Assign(*group->Font());
    // One size larger makes this a real font change; the row height, zero until now, is set
    // through SetFont.
    font.SetSize(font.Size() + 1);
    group->SetFont(font);
    const int r = group->row_height();
    ASSERT_GT(r, 7);
    group->setColumnCount(2);
    // Five items over two columns round up to three rows, so the first column takes three and the
    // second two.
    EXPECT_EQ(group->CheckBoxes()->row_count, 3);
    // With r = 15, t is 15 and the first column's rows start at 15, 30 and 45; w is 94, so the
    // second column starts at 106.
    const int t = r / 2 + 8, w = 212 / 2 - 12;
    EXPECT_EQ(places(group), (std::vector<TPoint>{{12, t}, {12, t + r}, {12, t + 2 * r}, {w + 12, t}, {w + 12, t + r}}));
    EXPECT_EQ(group->CheckBoxes()->needed_height, 3 * r + t + 12);

    // Four visible items need two rows per column, so Szkło moves from the foot of the first
    // column to the top of the second.
    group->CheckBoxes()->Item(1)->SetVisible(false);
    EXPECT_EQ(places(group), (std::vector<TPoint>{{12, t}, {12, t + r}, {w + 12, t}, {w + 12, t + r}}))
        << "hiding an item closes the gap";

    // Index 2 is Drewno although it is now the second box shown; counting visible items only would
    // tick Szkło.
    group->setChecked(2, true);
    EXPECT_TRUE(group->getChecked(2)) << "indices count hidden items";
    EXPECT_TRUE(group->CheckBoxes()->Item(2)->check_box()->Checked());

    std::vector<std::wstring> clicked;
    // The sign records the state seen inside the handler, so "Szkło+" also proves the box was
    // already ticked when the event ran.
    group->OnCheckBoxClick = [&](TObject* sender, CheckBoxItem* item) {
        EXPECT_EQ(sender, group);
        clicked.push_back(item->Caption() + (item->Checked() ? L"+" : L"-"));
    };
    form->Show();
    process_events();
    TCheckBox* box = group->CheckBoxes()->Item(3)->check_box();
    click(box, 5, box->Height() / 2);
    EXPECT_EQ(clicked, (std::vector<std::wstring>{L"Szkło+"}));
    EXPECT_TRUE(group->getChecked(3));
}

TEST_F(GroupBoxes, LabelGroupTitleColumnFollowsTheWidestTitle)
{
    auto* group = add<QD_label_group>(10, 10, 280, 150);
    TFont font;
    font.Assign(*group->Font());
    font.SetSize(font.Size() + 1);
    group->SetFont(font);
    auto* a = static_cast<LabelItem*>(group->Labels()->Add());
    a->SetTitle(L"CO2");
    a->SetText(L"12 kg");
    auto* b = static_cast<LabelItem*>(group->Labels()->Add());
    b->SetTitle(L"Woda");
    b->SetText(L"3 l");
    // Titles are measured in bold, so the expected width has to be taken with the same style. Only
    // "Woda" is measured, as the wider of the two titles.
    TFont bold;
    bold.Assign(font);
    bold.SetStyle(TFontStyles{fsBold});
    group->Canvas()->Font()->Assign(bold);
    int widest = group->Canvas()->TextExtent(L"Woda").cx;
    EXPECT_EQ(group->Labels()->title_width, widest + 2);
    const int r = group->row_height(), t = r / 2 + 8;
    EXPECT_EQ(b->title_label()->BoundsRect(), Bounds(12, r + t, widest + 2, r));
    // With widest = 30 the title is 32 wide, and the text starts at 56 and is 212 wide, ending 12
    // short of the group's 280.
    EXPECT_EQ(b->text_label()->BoundsRect(), Bounds(widest + 2 + 24, r + t, 280 - 12 - (widest + 2) - 24, r));
    EXPECT_EQ(b->title_label()->Color(), clRed);
    EXPECT_EQ(b->text_label()->Caption(), L"3 l");

    // The limit applies to the whole column, so the result is exactly 20, without the 2 added to a
    // measured title.
    group->setMaxTitleWidth(20);
    EXPECT_EQ(group->Labels()->title_width, 20) << "a longer title is cut";
    a->SetVisible(false);
    EXPECT_EQ(b->title_label()->Top(), t);
}

TEST_F(GroupBoxes, FrameIsEtchedAndGoesWithShowBorder)
{
    auto* group = add<QD_GroupBox>(10, 10, 120, 80);
    group->SetColor(clWhite);
    group->setColors(0, clNavy);
    group->setColors(1, clLime);
    form->Show();
    int h = group->Canvas()->TextHeight(L"0");
    // The frame's top line runs through the middle of the title: a text height of 13 gives 10 + 6
    // - 1 = 15. Probing 20 pixels lower hits the side lines alone.
    int y = 10 + h / 2 - 1;
    EXPECT_EQ(at(10, y + 20), ColorToRGB(clNavy)) << "outer left: dark";
    EXPECT_EQ(at(11, y + 20), ColorToRGB(clLime)) << "inner left: light";
    EXPECT_EQ(at(10 + 119, y + 20), ColorToRGB(clLime)) << "outer right: light";
    group->setShowBorder(false);
    EXPECT_EQ(at(10, y + 20), ColorToRGB(clWhite));
}

} // namespace
