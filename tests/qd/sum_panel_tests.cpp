// The sum panel: its width follows the caption, and nothing is painted
// between BeginUpdate and EndUpdate.
#include "qd/sum_panel.h"
#include "tests/qd/control_fixture.h"

namespace {

using namespace ui_test;

using SumPanels = ControlTest;

TEST_F(SumPanels, WidthFollowsTheCaption)
{
    auto* panel = add<QD_sum_panel>(10, 10, 40, 30);
    panel->SetBorderWidth(3);
    panel->SetMinWidth(60);
    panel->set_caption(L"");
    EXPECT_EQ(panel->Width(), 60) << "never narrower than MinWidth";
    // The width is worked out when the caption is set, so the caption is given again after the
    // minimum changes.
    panel->SetMinWidth(0);
    panel->set_caption(L"");
    // Text is measured with the canvas font, so it must match the panel's before the widths are
    // compared.
    panel->Canvas()->Font()->Assign(*panel->Font());
    // The 6 is the border width of 3 on both sides.
    EXPECT_EQ(panel->Width(), panel->Canvas()->TextWidth(L"  ") + 6) << "an empty caption: two blanks";
    panel->set_caption(L"Suma CO2: 12 345,6 kg");
    panel->Canvas()->Font()->Assign(*panel->Font());
    EXPECT_EQ(panel->Width(), panel->Canvas()->TextWidth(L"Suma CO2: 12 345,6 kg  ") + 6);
    EXPECT_GT(panel->GetPanelTextSize(), 0);
}

TEST_F(SumPanels, NothingIsPaintedWhileUpdating)
{
    auto* panel = add<QD_sum_panel>(10, 10, 80, 30);
    // All three gradient colours are the same, so the face is one flat red and can be compared
    // exactly.
    panel->Colors()->set_color(QD_SEL_GRADIENT_HI, clRed);
    panel->Colors()->set_color(QD_SEL_GRADIENT_MID, clRed);
    panel->Colors()->set_color(QD_SEL_GRADIENT_LO, clRed);
    form->Show();
    panel->BeginUpdate();
    QImage blank = grab(panel);
    EXPECT_EQ(blank.pixel(40, 15), untouched) << "the panel draws nothing while updating";
    panel->EndUpdate();
    // Form position (50, 25) is (40, 15) inside the panel, the same pixel that was blank during
    // the update.
    EXPECT_EQ(at(50, 25), ColorToRGB(clRed)) << "the face after the final EndUpdate";
}

} // namespace
