// The Preview page's option boxes keep the width of their captions however
// often the page shows.
#include "tests/gui/report_fixture.h"

#include "gui/preview_page.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

#include <map>

namespace lumora_test {
namespace {

// Checks that showing the Preview page again and again leaves its option boxes as wide as at
// first. The expected widths are computed once, before the first ShowPreview, from each box's own
// font and caption, and all three showings are compared with those same numbers. Growth that adds
// up from one showing to the next therefore fails in the second or third round.
class PreviewOptionBoxes : public ReportFixture {};

TEST_F(PreviewOptionBoxes, EachShowingGivesTheBoxesTheSameWidthFromTheirBuiltHeight)
{
    UseSampleModel();
    OpenDialog();
    gui::TformPreview& page = *dialog->Preview();
    const std::vector<TCheckBox*> boxes = {page.checkDistinct, page.checkColumnCount, page.checkSpacing,
                                           page.checkSummaryOnTop, page.checkUseUserColors,
                                           page.checkUseThemeColors, page.checkAddViews,
                                           page.checkViewsOnSeparateSheet};
    // Built 19 high: the caption's width plus 19 plus 30.
    std::map<TCheckBox*, int> expected;
    for (TCheckBox* box : boxes) {
        TBitmap measure(1, 1);
        measure.Canvas()->SetFont(*box->Font());
        expected[box] = measure.Canvas()->TextWidth(box->Caption()) + 19 + 30;
    }
    for (int showing = 1; showing <= 3; ++showing) {
        ShowPreview();
        for (TCheckBox* box : boxes)
            EXPECT_EQ(box->Width(), expected[box]) << "showing " << showing << ": " << box->Caption();
        // Leaves the Preview page by keyboard so that the next round is a real showing.
        Press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(dialog->pageControl->ActivePageIndex(), 0) << "back on the Columns page";
    }
}

} // namespace
} // namespace lumora_test
