// The faces that the design paints for the library's buttons, by state,
// menu and orientation (apart from the panels, whose header does not mix
// with the menus').
#include "windows/update_design.h"
#include "tests/windows/window_fixture.h"

#include "platform/vcl/menus.h"
#include "qd/custom_button.h"

#include <gtest/gtest.h>

namespace {

// Fixture for calling the installed painters directly and comparing what they asked the skin to
// draw.
class ButtonFaces : public lumora_test::WindowFixture {
protected:
    ButtonFaces() { NumberedColors(); }
    ~ButtonFaces() override
    {
        // The painters are static members and outlast the design that set them, so they are
        // cleared here to keep one test from painting with what another installed.
        QD_custom_button::m_draw_normal = nullptr;
        QD_custom_button::m_draw_hover = nullptr;
        QD_custom_button::m_draw_down = nullptr;
    }
};

// One row of the table: how the button is set up, which painter is called, and the skin calls
// expected, one per line in drawing order. The painter is chosen apart from the button's state, so
// a button that is down can still go through the hover painter.
struct ButtonCase {
    const char* name;
    int width, height;
    bool vertical, separator, menu, whole, down, hot;
    int painter;  // 0 normal, 1 hover, 2 down
    const char* calls;
};

// Sets up a real button for each row, calls one painter on a bitmap and compares the skin's call
// log with the row. No mouse input is involved.
TEST_F(ButtonFaces, ButtonPaintersDrawTheSkinFaces)
{
    // The arrow part is one pixel narrower than the drop-down width of 15: a button 40 wide splits
    // at 26, leaving 14, and a vertical one 40 high splits at the same figure downwards.
    // Separators lose 2 pixels at both ends, along the height when vertical (30 high gives 2 to
    // 28) and along the width otherwise. A hot arrow changes the state numbers of the main and
    // arrow parts, not their rectangles.
    const ButtonCase cases[] = {
        {"plain hover", 40, 22, false, false, false, false, false, false, 1, "SmallButton (0,0,40,22) 2\n"},
        {"plain hover down", 40, 22, false, false, false, false, true, false, 1, "SmallButton (0,0,40,22) 6\n"},
        {"menu hover", 40, 22, false, false, true, false, false, false, 1,
         "SmallButton (0,0,40,22) 2\nSmallButtonDropButtonMainPart (0,0,26,22) 2\n"
         "SmallButtonDropButtonArrowPart (26,0,40,22) 3\nDropDownArrow (30,9,35,13) 3\n"},
        {"menu hover, arrow hot", 40, 22, false, false, true, false, false, true, 1,
         "SmallButton (0,0,40,22) 2\nSmallButtonDropButtonMainPart (0,0,26,22) 3\n"
         "SmallButtonDropButtonArrowPart (26,0,40,22) 2\nDropDownArrow (30,9,35,13) 4\n"},
        {"vertical menu hover", 30, 40, true, false, true, false, false, false, 1,
         "LargeButtonDropButtonMainPart (0,0,30,26) 2\nLargeButtonDropButtonArrowPart (0,26,30,40) 3\n"
         "DropDownArrow (13,30,18,34) 3\n"},
        {"whole drop-down hover", 40, 22, false, false, true, true, false, false, 1,
         "SmallButton (0,0,40,22) 2\nDropDownArrow (30,9,35,13) 3\n"},
        {"plain down", 40, 22, false, false, false, false, true, false, 2, "SmallButton (0,0,40,22) 4\n"},
        {"menu down", 40, 22, false, false, true, false, true, false, 2,
         "SmallButtonDropButtonMainPart (0,0,26,22) 4\nSmallButtonDropButtonArrowPart (26,0,40,22) 3\n"
         "DropDownArrow (30,9,35,13) 3\n"},
        {"vertical menu down, arrow hot", 30, 40, true, false, true, false, true, true, 2,
         "LargeButtonDropButtonMainPart (0,0,30,26) 3\nLargeButtonDropButtonArrowPart (0,26,30,40) 4\n"
         "DropDownArrow (13,30,18,34) 4\n"},
        {"normal", 40, 22, false, false, false, false, false, false, 0, ""},
        {"normal down with menu", 40, 22, false, false, true, false, true, false, 0,
         "LargeButton (0,0,40,22) 7\nDropDownArrow (30,9,35,13) 3\n"},
        {"vertical separator", 22, 30, true, true, true, false, true, false, 0, "Separator (0,2,22,28) 1\n"},
        {"separator", 30, 22, false, true, false, false, false, false, 0, "Separator (2,0,28,22) 0\n"},
    };
    // One design serves all rows. Constructing it installs the painters and gives the skin that
    // records the calls.
    vcl_qd::UpdateDesign design(pluginId);
    TForm form(nullptr);
    auto* menu = new TPopupMenu(&form);
    for (const ButtonCase& c : cases) {
        auto* button = new QD_custom_button(&form);
        button->SetParent(&form);
        button->SetDropDownWidth(15);
        button->SetVertical(c.vertical);
        button->setSeparator(c.separator);
        button->SetBounds(0, 0, c.width, c.height);
        button->SetGroupIndex(1);  // so that it can stay down
        button->SetAllowAllUp(true);
        button->SetWholeBtnDropDown(c.whole);
        if (c.menu)
            button->SetPopupMenu(menu);
        // Has to follow the group settings above, which let the button hold the down state.
        button->SetDown(c.down);
        // The hot state is set directly, in place of a mouse over the arrow.
        button->dropDownHot = c.hot;
        TBitmap bitmap(c.width, c.height);
        // Cleared after the set-up, so that the log holds nothing but what this row's painter
        // draws.
        design.Skin()->ClearCalls();
        const QD_button_painter& painter = c.painter == 0   ? QD_custom_button::m_draw_normal
                                           : c.painter == 1 ? QD_custom_button::m_draw_hover
                                                            : QD_custom_button::m_draw_down;
        // Stops the test before an empty painter would be called.
        ASSERT_TRUE(painter);
        painter(button, bitmap.Canvas());
        // The text is compared whole, so a missing call, an extra one or a different order fails
        // the row. The plain normal button expects an empty log.
        EXPECT_EQ(design.Skin()->CallsText(), c.calls) << c.name;
        // Deleted by hand although the form owns it, so that buttons do not pile up on the form
        // from row to row.
        delete button;
    }
}

// With two designs alive at once, the shared painters must draw with the skin of the one
// constructed last.
TEST_F(ButtonFaces, ButtonsPaintWithTheDesignConstructedLast)
{
    TForm form(nullptr);
    auto* button = new QD_custom_button(&form);
    button->SetParent(&form);
    button->SetBounds(0, 0, 40, 22);
    TBitmap bitmap(40, 22);
    // Held by pointers so that the second design can be destroyed in mid-test while the first
    // lives on.
    auto first = std::make_unique<vcl_qd::UpdateDesign>(pluginId);
    host.gui.theme = 1;
    auto second = std::make_unique<vcl_qd::UpdateDesign>(pluginId);
    QD_custom_button::m_draw_hover(button, bitmap.Canvas());
    // The two logs together show which design painted: nothing reached the first skin, and the
    // second got the single hover call.
    EXPECT_EQ(first->Skin()->CallsText(), "");
    EXPECT_EQ(second->Skin()->CallsText(), "SmallButton (0,0,40,22) 2\n");

    // The painters stay installed after their design object goes; they
    // then paint nothing rather than reach a freed object.
    second.reset();
    ASSERT_TRUE(QD_custom_button::m_draw_hover);
    QD_custom_button::m_draw_hover(button, bitmap.Canvas());
    // The first design is still alive, yet the painters do not fall back to it.
    EXPECT_EQ(first->Skin()->CallsText(), "");
}

} // namespace
