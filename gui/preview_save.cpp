// The preview page: saving the report as a workbook and opening it.
#include "gui/preview_page.h"

#include "platform/vcl/dialogs.h"
#include "platform/vcl/system.h"
#include "base/host_api.h"
#include "base/interface_helpers.h"
#include "base/plugin_base.h"
#include "windows/plugin_services.h"
#include "qd/grids/tree_grid.h"
#include "report/excel_writer.h"

namespace gui {

namespace {

cpp::PluginBase& base() { return vcl_qd::Services()->Base(); }

// Hides the host's progress bar on every way out of a save.
struct ProgressBarShown {
    ~ProgressBarShown() { show_progress_bar(base().PluginId(), 0, 0, nullptr); }
};

} // namespace

// Copies the widths seen in the grid into the report, where the next column fit starts from them.
void TformPreview::storeColumnWidths()
{
    // Grid columns 0 and 1 are the row header and the number column, so report column 0 sits at
    // grid column 2. A report column past the grid's last one keeps the width it had.
    for (std::size_t k = 0; k < report->Columns.Count(); ++k)
        if (static_cast<int>(k) + 2 < grid->ColCount())
            report->Columns[k]->Width = grid->getColWidths(static_cast<int>(k) + 2);
    report->NumberColumnWidth = grid->getColWidths(1);
}

std::wstring TformPreview::workbookFilter()
{
    return base().LocalizedText("text.ExcelFiles") + L"|*." + base().LocalizedText("extension.Excel");
}

std::wstring TformPreview::defaultFileName(bool withExtension)
{
    // No path gives an empty name. For a path ending in \house.v2.ifc the name is house.v2.ifc,
    // and without extension house.v2, since the cut is at the last point.
    const wchar_t* path = get_loaded_ifc_path(base().PluginId());
    std::wstring name = path ? path : L"";
    if (const auto slash = name.find_last_of(L"/\\"); slash != std::wstring::npos)
        name.erase(0, slash + 1);
    if (!withExtension)
        if (const auto point = name.rfind(L'.'); point != std::wstring::npos)
            name.erase(point);
    return name;
}

void TformPreview::buttonSaveOnClick(TObject*)
{
    storeColumnWidths();
    TSaveDialog dialog(nullptr);
    TOpenOptions options = dialog.Options();
    options << ofOverwritePrompt;
    dialog.SetOptions(options);
    dialog.SetFilter(workbookFilter());
    dialog.SetDefaultExt(base().LocalizedText("extension.Excel"));
    dialog.SetFileName(L"LM_" + defaultFileName(false));
    // Each pass asks for a file name again. The loop repeats only when the file could not be
    // written and the user agrees to another try.
    for (;;) {
        if (!dialog.Execute(Handle()))
            return;
        // Lives for one pass, so the bar is gone before the save dialog opens again.
        ProgressBarShown shown;
        // A Cancel at the first step stops the save before anything is written.
        if (!showProgressBar("text.SavingToExcel"))
            return;
        try {
            exporter::Excel writer(*report);
            // The callback is static, so the page travels along as its data.
            writer.callback = progressCallback;
            writer.callback_data = this;
            // The workbook is opened only when Save reports success.
            if (writer.Save(dialog.FileName()))
                ShellOpen(Handle(), dialog.FileName());
            return;
        } catch (const EFileStreamError&) {
        }
        // The question comes without the progress bar.
        show_progress_bar(base().PluginId(), 0, 0, nullptr);
        if (!AskQuestion(base(), "message.CantWriteFile", dialog.FileName()))
            return;
    }
}

} // namespace gui
