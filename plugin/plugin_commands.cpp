// The ribbon commands of the plugin object: import, manual attribution,
// measurement and report.
#include "plugin/plugin.h"

#include "gui/form_manual_add.h"
#include "gui/form_properties.h"
#include "gui/report_dialog.h"
#include "base/host_api.h"
#include "data/import.h"

void Plugin::RunImport()
{
    Import(*this, database).Run();
}

void Plugin::ManualAttribution()
{
    if (database.rows.empty()) {
        const std::wstring question = LocalizedText("txt_noExcelDataQuestionYesNo");
        if (message_box(pluginId, name.c_str(), question.c_str(), teskar::MessageBoxQuestion) == teskar::MessageBoxYes)
            RunImport();
    }
    if (database.rows.empty())
        return;

    const std::int32_t count = get_selected(pluginId, nullptr, 0);
    selection.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
    if (!selection.empty()) {
        const std::int32_t got = get_selected(pluginId, selection.data(), static_cast<std::int32_t>(selection.size()));
        // The host may hand out fewer than it counted; never more.
        if (got >= 0 && static_cast<size_t>(got) < selection.size())
            selection.resize(static_cast<size_t>(got));
    }

    if (!manualAdd) {
        manualAdd.reset(NewObject<TFormManualAdd>(database));
        manualAdd->SetCaption(LocalizedText("text.ManualAttribution"));
    }
    if (!manualAdd->execute(selection))
        return;
    if (!selection.empty())
        ShowInPanel(selection.front());
    invalidate(pluginId);
}

void Plugin::RunMeasurement()
{
    Measurement(*this).Run();
    // After a measurement the panel shows the measured object whether or not
    // the tab sheet is in front.
    ShowInPanel(get_current_product(pluginId));
}

void Plugin::ShowReport()
{
    if (!reportDialog)
        reportDialog.reset(NewObject<TformExport>());
    if (reportDialog->WindowState() == wsMinimized)
        reportDialog->SetWindowState(wsNormal);
    reportDialog->Show();
}
