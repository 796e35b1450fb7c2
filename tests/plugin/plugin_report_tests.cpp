// The report command and the report dialog's notifications through the
// plugin object: made on the first click and kept, restored when
// minimised, told of model loads and selection changes, deleted at unload.
#include "tests/plugin/plugin_fixture.h"

#include "gui/preview_page.h"
#include "gui/report_dialog.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/actions.h"
#include "qd/grids/tree_grid.h"

#include "platform/host/gui_colors.h"
#include "tests/support/ui_support.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PluginReport : public lumora_test::PluginFixture {};

TEST_F(PluginReport, TheReportButtonMakesTheDialogOnceAndShowsItRestored)
{
    Load();
    LoadSampleModel();
    EXPECT_EQ(plugin().ReportDialog(), nullptr);
    TformExport* dialog = ClickReport();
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

// Closed on the Preview page, a new model loaded, and opened again: the
// page shows the new model's report, rebuilt once the dialog shows.
TEST_F(PluginReport, ShownAgainOnThePreviewPageTheDialogRebuildsAChangedReport)
{
    Load();
    auto model = [](const char* name) {
        return std::string(R"({"objects": [{"id": 10, "entity": "IfcProject", "children": [{"id": 12, "entity": "IfcWall",
          "properties": {" Element Specific": {"IfcEntity": "IfcWall", "Name": ")") + name + R"("}}}]}]})";
    };
    LoadModelJson(model("Old wall"));
    TformExport* dialog = ClickReport();
    ASSERT_NE(dialog, nullptr);
    ui_test::key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ui_test::process_events();
    ASSERT_EQ(dialog->pageControl->ActivePage(), dialog->sheetPreview);
    // The Name column of the preview, row by row.
    auto shown = [&] {
        QD_tree_grid* grid = dialog->Preview()->grid;
        std::wstring names;
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            names += grid->GetCellText(3, row) + L";";
        return names;
    };
    ASSERT_EQ(shown(), L";;Old wall;");

    dialog->Handle()->close(); // the window's close button
    ui_test::process_events();
    ASSERT_FALSE(dialog->Visible());
    LoadModelJson(model("New wall"));
    ui_test::process_events();
    host.ClickButton(plugin().ReportButton());
    ui_test::process_events();
    EXPECT_EQ(dialog->pageControl->ActivePage(), dialog->sheetPreview);
    EXPECT_EQ(shown(), L";;New wall;");
    EXPECT_FALSE(plugin().Report().NeedsRebuild);
    EXPECT_FALSE(dialog->Preview()->actionRegenerate->Enabled());
}

// A change of the host's theme reaches the open report dialog: its grounds
// take the new theme's colours at once.
TEST_F(PluginReport, AColourChangeRecolorsTheOpenDialog)
{
    Load();
    LoadSampleModel();
    TformExport* dialog = ClickReport();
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
