// The Preview page's tool buttons as a person sees them: a toggle that is on
// looks pressed until a second click lets it up.
#include "tests/gui/report_fixture.h"

#include "gui/preview_page.h"
#include "platform/vcl/actions.h"
#include "qd/custom_button.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"

#include <QImage>
#include <filesystem>

namespace lumora_test {
namespace {

// A file of the pictures folder the tests keep in the build folder.
std::string Picture(const std::string& name)
{
    std::filesystem::create_directories("gui_pictures");
    return "gui_pictures/" + name;
}

class PreviewButtons : public ReportFixture {
protected:
    gui::TformPreview& page() { return *dialog->Preview(); }
    // The top bar as drawn now.
    QImage Bar()
    {
        ui_test::process_events();
        return ui_test::grab(page().panelTop);
    }
    // The share of the button's face left of its image that is not the
    // bar's plain colour: the pressed face fills it, a raised flat button
    // leaves it to the bar.
    static double Pressed(const QImage& bar, QD_custom_button* button)
    {
        const COLORREF plain = ui_test::pixel(bar, 0, 0);
        int count = 0, all = 0;
        for (int y = button->Top() + 2; y < button->Top() + button->Height() - 2; ++y)
            for (int x = button->Left() + 1; x < button->Left() + 4; ++x, ++all)
                count += ui_test::pixel(bar, x, y) != plain;
        return double(count) / all;
    }
};

TEST_F(PreviewButtons, ATogglePressedByTheMouseStaysDownAndASecondClickLetsItUp)
{
    UseSampleModel();
    OpenDialog();
    ShowPreview();
    QD_custom_button* autoSelect = page().buttonAutoSelect;
    QD_custom_button* options = page().buttonOptions;
    ASSERT_FALSE(services->settings->autoSelect);
    ASSERT_TRUE(services->settings->panelOptionsVisible);
    QImage bar = Bar();
    bar.save(QString::fromStdString(Picture("preview-toggles-start.png")));
    EXPECT_FALSE(autoSelect->Down());
    EXPECT_EQ(Pressed(bar, autoSelect), 0.0);
    EXPECT_TRUE(options->Down()) << "the options panel shows";
    EXPECT_EQ(Pressed(bar, options), 1.0);
    ui_test::click(autoSelect, 5, autoSelect->Height() / 2);
    ui_test::click(options, 5, options->Height() / 2);
    bar = Bar();
    bar.save(QString::fromStdString(Picture("preview-toggles-clicked.png")));
    EXPECT_TRUE(services->settings->autoSelect);
    EXPECT_TRUE(autoSelect->Down());
    EXPECT_EQ(Pressed(bar, autoSelect), 1.0);
    EXPECT_FALSE(services->settings->panelOptionsVisible);
    EXPECT_FALSE(options->Down());
    EXPECT_EQ(Pressed(bar, options), 0.0);

    // The second click lets Auto-select up; Ctrl+O, the action's key, brings
    // the options back and presses their button.
    ui_test::click(autoSelect, 5, autoSelect->Height() / 2);
    page().grid->SetFocus();
    Press(Qt::Key_O, Qt::ControlModifier);
    bar = Bar();
    EXPECT_FALSE(services->settings->autoSelect);
    EXPECT_EQ(Pressed(bar, autoSelect), 0.0);
    EXPECT_TRUE(services->settings->panelOptionsVisible);
    EXPECT_EQ(Pressed(bar, options), 1.0);
}

// The darkest pixel of a button's caption (right of its image square).
int DarkestCaption(const QImage& bar, QD_custom_button* button)
{
    return ui_test::darkest(bar, TRect(button->Left() + button->Height(), button->Top() + 3,
                                       button->Left() + button->Width() - 2, button->Top() + button->Height() - 3));
}

TEST_F(PreviewButtons, ADisabledToolButtonIsGreyedAndItsClickBuildsNothing)
{
    UseSampleModel();
    OpenDialog();
    ShowPreview();
    QD_custom_button* refresh = page().buttonRegenerate;
    ASSERT_FALSE(refresh->Enabled()) << "the report is built and unchanged";
    const QImage bar = Bar();
    EXPECT_GE(DarkestCaption(bar, refresh), 100) << "grey caption";
    EXPECT_LT(DarkestCaption(bar, page().buttonUpdateColors), 60) << "an enabled neighbour's is dark";
    host.log.Clear();
    ui_test::click(refresh, refresh->Width() / 2, refresh->Height() / 2);
    ui_test::process_events();
    EXPECT_TRUE(CallTexts("get_all_objects_id").empty());
}

} // namespace
} // namespace lumora_test
