// The report command and the report dialog's notifications through the
// plugin object: made on the first click and kept, restored when
// minimised, told of model loads and selection changes, deleted at unload.
#include "tests/plugin/plugin_fixture.h"

#include "gui/preview_page.h"
#include "gui/report_dialog.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/actions.h"

#include "platform/host/gui_colors.h"
#include "tests/support/ui_support.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class PluginReport : public lumora_test::PluginFixture {};

TEST_F(PluginReport, TheReportButtonMakesTheDialogOnceAndShowsItRestored)
{
    Load();
    LoadSampleModel();
    EXPECT_EQ(plugin().ReportDialog(), nullptr);
    host.ClickButton(plugin().ReportButton());
    ui_test::process_events();
    TformExport* dialog = plugin().ReportDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());

    dialog->SetWindowState(wsMinimized);
    host.ClickButton(plugin().ReportButton());
    ui_test::process_events();
    EXPECT_EQ(plugin().ReportDialog(), dialog);
    EXPECT_EQ(dialog->WindowState(), wsNormal);

    plugin().on_plugin_unload();
    EXPECT_EQ(plugin().ReportDialog(), nullptr);
}

TEST_F(PluginReport, AModelLoadAndASelectionChangeReachTheOpenDialog)
{
    Load();
    LoadSampleModel();
    host.ClickButton(plugin().ReportButton());
    TformExport* dialog = plugin().ReportDialog();
    dialog->pageControl->SetActivePage(dialog->sheetPreview);
    ui_test::process_events();
    ASSERT_NE(plugin().Report().Sheet.root.first_child, nullptr);
    ASSERT_FALSE(dialog->Preview()->actionRegenerate->Enabled());

    // A model load: the built preview stays until the user refreshes it.
    LoadSampleModel();
    ui_test::process_events();
    EXPECT_TRUE(plugin().Report().NeedsRebuild);
    EXPECT_TRUE(dialog->Preview()->actionRegenerate->Enabled());

    dialog->Preview()->generate();
    plugin().Report().Selector.Mode = 2;
    host.SetSelection({1005});
    EXPECT_TRUE(plugin().Report().NeedsRebuild);
}

// A change of the host's theme reaches the open report dialog: its grounds
// take the new theme's colours at once.
TEST_F(PluginReport, AColourChangeRecolorsTheOpenDialog)
{
    Load();
    LoadSampleModel();
    host.ClickButton(plugin().ReportButton());
    ui_test::process_events();
    TformExport* dialog = plugin().ReportDialog();
    ASSERT_NE(dialog, nullptr);
    const std::uint32_t darkGround = teskar::GuiColors(1)[0];
    auto darkShare = [&] {
        const QImage image = ui_test::grab(dialog);
        const QRgb dark = qRgb(darkGround & 0xFF, (darkGround >> 8) & 0xFF, (darkGround >> 16) & 0xFF);
        long count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (dark & 0xFFFFFF);
        return double(count) / (double(image.width()) * image.height());
    };
    EXPECT_LT(darkShare(), 0.01);

    host.gui.theme = 1;
    host.gui.colors = teskar::GuiColors(1);
    host.FireGuiColorsChange();
    ui_test::process_events();

    EXPECT_GT(darkShare(), 0.10);
}

} // namespace
