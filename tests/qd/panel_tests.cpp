// Panels: faces, bevel colours, transparency, and the collapsible caption panel.
#include "qd/caption_panel.h"
#include "qd/panel.h"
#include "tests/qd/control_fixture.h"

#include <QCursor>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Panels = ControlTest;

// Positions passed to at are form coordinates, so the panel at (10, 10) with height 42 covers rows
// 10 to 51. Colours are COLORREF values with red in the low byte, which makes clRed 0x0000FF.
TEST_F(Panels, FaceIsPlainColourUnlessAGradientColourIsSet)
{
    QD_Panel* p = add<QD_Panel>(10, 10, 100, 42);
    p->SetBevelOuter(bvNone);
    p->SetColor(clRed);
    EXPECT_EQ(at(60, 30), 0x0000FFu) << "both gradient colours 0: the panel colour";

    // Index 1 is the high colour and index 0 the low one, as the getters below confirm. One
    // gradient colour other than 0 is enough to replace the plain face.
    p->set_grad(1, clBlue);
    p->set_grad(0, clLime);
    EXPECT_EQ(at(60, 10), 0xFF0000u) << "top band in the high colour";
    // Row 51 is the panel's last, 10 + 42 - 1. The limits on green and blue let the final band
    // stop a little short of pure lime.
    const COLORREF bottom = at(60, 51);
    EXPECT_GT(GetGValue(bottom), 200);
    EXPECT_LT(GetBValue(bottom), 40);

    // Index 2 is outside both colour pairs and must be ignored. The four getters prove that
    // neither the gradient colours set above nor the default border colours moved.
    p->set_grad(2, clBlack);
    p->set_colors(2, clBlack);
    EXPECT_EQ(p->ColorGradientLo(), clLime);
    EXPECT_EQ(p->ColorGradientHi(), clBlue);
    EXPECT_EQ(p->ColorBorderLo(), clBtnShadow);
    EXPECT_EQ(p->ColorBorderHi(), clBtnHighlight);
}

// The two pixels are opposite corners of the panel: (10, 10) is top-left and (59, 39), from 10 +
// 50 - 1 and 10 + 30 - 1, is bottom-right. Raised puts the high colour top-left, and lowered swaps
// the two.
TEST_F(Panels, BevelsUseThePanelsOwnColours)
{
    QD_Panel* p = add<QD_Panel>(10, 10, 50, 30);
    p->set_colors(1, clRed);  // high
    p->set_colors(0, clLime); // low
    p->SetBevelOuter(bvRaised);
    EXPECT_EQ(at(10, 10), 0x0000FFu);
    EXPECT_EQ(at(59, 39), 0x00FF00u);
    p->SetBevelOuter(bvLowered);
    EXPECT_EQ(at(10, 10), 0x00FF00u);
    EXPECT_EQ(at(59, 39), 0x0000FFu);
}

// The pixel read is the middle of the panel, 10 + 30 across and 10 + 15 down, so the bevel lines
// cannot be mistaken for the face.
TEST_F(Panels, OnlyABevelLessTransparentPanelShowsItsParent)
{
    QD_Panel* p = add<QD_Panel>(10, 10, 60, 30);
    p->SetColor(clRed);
    p->SetBevelOuter(bvNone);
    p->set_transparent(true);
    EXPECT_EQ(at(40, 25), 0x00FFFFu) << "the form's yellow shows through";
    p->SetBevelOuter(bvRaised);
    EXPECT_EQ(at(40, 25), 0x0000FFu) << "with a bevel the face is painted";
}

TEST_F(Panels, CaptionIsDrawnOnTheFace)
{
    QD_Panel* p = add<QD_Panel>(0, 0, 120, 40);
    p->SetBevelOuter(bvNone);
    p->SetColor(clWhite);
    p->SetCaption(L"Total");
    const QImage image = ui_test::grab(p);
    // Counts dark pixels instead of comparing an image, so the result does not hang on the exact
    // glyph shapes. The white face adds nothing to the count, as its red value is 255.
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            dark += GetRValue(ui_test::pixel(image, x, y)) < 100;
    EXPECT_GT(dark, 10);
}

// A 200 by 120 caption panel with a client-aligned child, so the child's bounds show the area the
// panel leaves free. The handlers log into events, and allow is the answer that both the collapse
// and the expand handler give.
struct CaptionPanels : ControlTest {
    QD_CaptionPanel* panel = nullptr;
    TPanel* child = nullptr;
    bool allow = true;
    void SetUp() override
    {
        // The base set-up must run first, since add relies on what the base fixture prepares.
        ControlTest::SetUp();
        panel = add<QD_CaptionPanel>(10, 10, 200, 120);
        panel->SetCaption(L"Details");
        child = add<TPanel>(0, 0, 10, 10, panel);
        child->SetAlign(alClient);
        panel->OnCollapse = [this](TObject*, bool& a) {
            events.push_back("collapse?");
            a = allow;
        };
        panel->OnExpand = [this](TObject*, bool& a) {
            events.push_back("expand?");
            a = allow;
        };
        panel->OnClick = record("click");
        panel->OnResize = record("resize");
    }
    // A click with the cursor where the click is, as the panel reads it.
    void click_at(int x, int y)
    {
        const TPoint screen = panel->ClientToScreen(TPoint(x, y));
        QCursor::setPos(screen.x, screen.y);
        ui_test::click(panel, x, y);
    }
};

// The child starts one row below the caption height, so height 30 gives top 31. At the right and
// the bottom one pixel stays free for the frame: 200 - 1 and 120 - 1.
TEST_F(CaptionPanels, ChildrenFillTheAreaBelowTheBar)
{
    EXPECT_EQ(child->BoundsRect(), TRect(1, 23, 199, 119));
    panel->set_caption_height(30);
    EXPECT_EQ(child->BoundsRect(), TRect(1, 31, 199, 119));
}

TEST_F(CaptionPanels, ClickOnTheBarCollapsesAndExpands)
{
    panel->SetAutoSize(false);
    click_at(20, 5);
    EXPECT_FALSE(panel->Expanded());
    // Collapsed, the panel is as high as the child's former top offset, 23. The minimum height is
    // held at the same value and goes back to 0 on expanding, when the old height of 120 returns.
    EXPECT_EQ(panel->Height(), 23);
    EXPECT_EQ(panel->Constraints()->MinHeight(), 23);
    EXPECT_FALSE(child->Visible());

    events.clear();
    click_at(20, 5);
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(panel->Height(), 120);
    EXPECT_EQ(panel->Constraints()->MinHeight(), 0);
    EXPECT_TRUE(child->Visible());
    // Only the first and last events are fixed: the question comes before the change and the click
    // after it. What is logged in between, such as resizes, is left open.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), "expand?");
    EXPECT_EQ(events.back(), "click");

    events.clear();
    click_at(20, 60);
    EXPECT_TRUE(panel->Expanded()) << "below the bar nothing toggles";
    EXPECT_EQ(events, std::vector<std::string>{"click"});
}

TEST_F(CaptionPanels, HandlersMayRefuseAndLoadingAppliesTheStoredState)
{
    // The handler now sets its bool to false, which must leave both the expanded state and the
    // height as they were.
    allow = false;
    panel->set_expanded(false);
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(panel->Height(), 120);
    allow = true;

    panel->SetComponentState(csLoading, true);
    panel->set_expanded(false);
    EXPECT_EQ(panel->Height(), 120) << "while loading only the value changes";
    panel->SetComponentState(csLoading, false);
    events.clear();
    // Loaded applies the value stored during loading and still asks the handler. The whole list is
    // compared, so the drop from 120 to 23 must not log a resize here.
    panel->Loaded();
    EXPECT_EQ(events, std::vector<std::string>{"collapse?"});
    EXPECT_EQ(panel->Height(), 23);
    panel->set_expanded(true);
    EXPECT_EQ(panel->Height(), 120);
}

TEST_F(Panels, ACaptionPanelSizedBeforeItsWindowDrawsTheWholeBar)
{
    auto* early = new QD_CaptionPanel(form);
    // The bounds are set before the parent on purpose, which is why this test builds its own panel
    // instead of using the fixture's.
    early->SetBounds(10, 10, 300, 80);
    early->SetParent(form);
    form->Show();
    const QImage image = ui_test::grab(early);
    ui_test::save_png(early, "caption_panel_sized_early.png");
    // Row 5 lies in the bar and row 60 on the face, so a column where the bar was left unpainted
    // would match the face colour. The columns run up to 297 in a panel 300 wide.
    for (int x : {2, 150, 290, 297})
        EXPECT_NE(ui_test::pixel(image, x, 5), ui_test::pixel(image, 150, 60)) << "bar painted at x " << x;
    EXPECT_EQ(ui_test::pixel(image, 297, 5), ui_test::pixel(image, 150, 5)) << "one gradient across the bar";
    EXPECT_EQ(ui_test::pixel(image, 297, 22), 0x00FFFFFFu) << "the line under the bar reaches the right end";
}

TEST_F(CaptionPanels, BarShowsTheGlossyGradient)
{
    const QImage image = ui_test::grab(panel);
    EXPECT_EQ(ui_test::pixel(image, 0, 0), GetSysColor(COLOR_BTNSHADOW)) << "outer frame top-left in BorderLo";
    // Allows a difference of up to 7 in each channel, because the rows sampled may already be a
    // step or so into their gradient.
    auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 8 && std::abs(GetGValue(a) - GetGValue(b)) < 8 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 8;
    };
    EXPECT_TRUE(near(ui_test::pixel(image, 150, 2), 0x00EBFDFF)) << "upper half starts near SelGradientHi";
    // Row 11 is half-way down to the line at row 22, where the second half of the gradient takes
    // over.
    EXPECT_TRUE(near(ui_test::pixel(image, 150, 11), 0x0059DAFF)) << "lower half starts near SelGradientMid";
    EXPECT_EQ(ui_test::pixel(image, 150, 22), 0x00FFFFFFu) << "the line under the bar in BorderHi";
}

} // namespace
