#include "plugin/plugin.h"

#include "qd/grids/standard_grid.h"
#include "qd/module_init.h"
#include "gui/form_manual_add.h"
#include "gui/form_properties.h"
#include "gui/report_dialog.h"
#include "platform/dx/units_loader.h"
#include "base/host_api.h"
#include "base/maker.h"
#include "data/settings.h"
#include "windows/update_design.h"
#include "windows/window_layer.h"
#include "qd/grids/standard_grid.h"
#include "qd/module_init.h"

#include <cwctype>

namespace {

// What the host shows as the plugin's name.
constexpr const wchar_t* kDisplayName = L"Lumora";
constexpr const wchar_t* kTabSheetCaption = L"Lumora";

// The extension of a path with its dot, upper-cased; empty without one.
std::wstring UpperExtension(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"/\\");
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator))
        return std::wstring();
    std::wstring extension = path.substr(dot);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return extension;
}

} // namespace

Plugin::LibraryLifetime::LibraryLifetime()
{
    qd_library_init();
    Qd_standard_grid_init();
}

Plugin::LibraryLifetime::~LibraryLifetime()
{
    Qd_standard_grid_fini();
    qd_library_fini();
}

Plugin::Plugin(HINSTANCE module_) : vcl_qd::PluginBase(module_, L"lumora")
{
    vcl_qd::SetServices(this);
}

Plugin::~Plugin()
{
    // The report dialog goes first and the settings after every dialog, so
    // that a dialog still open when the library is detached without an
    // unload stores its placement into settings that are then saved. The
    // attribution dialog goes before the settings for the same reason.
    reportDialog.reset();
    design.reset();
    manualAdd.reset();
    vcl_qd::windowsConfig = nullptr;
    settings.reset();
    panel.reset();
    if (vcl_qd::Services() == this)
        vcl_qd::SetServices(nullptr);
}

void Plugin::get_plugin_info(viewer::PluginInfo* info)
{
    infoWeb = std::wstring(maker::WebSite) + L"/plugins";
    infoReserved.clear();
    info->name = kDisplayName;
    info->author = maker::FullName;
    info->web = infoWeb.c_str();
    info->contact = maker::Contact;
    info->reserved = infoReserved.c_str();
    info->folder = dataFolder.c_str();
}

void Plugin::on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent)
{
    vcl_qd::PluginBase::on_plugin_load(plugin, flag, parent);
    // The object-query layer knows the plugin before the default columns
    // are made: the object-link column takes its name from the host's texts.
    objects::g_info.SetPluginId(plugin);
    report.SetDefaultColumns();
    TdxUnitsLoader::Initialize();

    group = create_group(plugin, 0, HostText("ribbon_group"));
    CreateButtons();
    tabSheet = create_tab_sheet(plugin, kTabSheetCaption, 0);
    activate_tab_sheet(plugin, tabSheet);

    panel.reset();
    panel.reset(NewObject<TFormProperties>());
    design.reset();
    design = std::make_unique<vcl_qd::UpdateDesign>(plugin);
    LoadSettings();
}

void Plugin::CreateButtons()
{
    struct RibbonButton {
        std::int32_t Plugin::*id;
        bool inGroup;
        const char* caption;
        const char* hint;
        const wchar_t* largeImage;
        const wchar_t* smallImage;
    };
    static const RibbonButton buttons[] = {
        {&Plugin::importButton, true, "btn_import", "btn_import.hint", L"import_32.png", L"import_16.png"},
        {&Plugin::measureButton, true, "btn_measure", "btn_measure.hint", L"measure_32.png", L"measure_16.png"},
        {&Plugin::lumoraButton, false, "btn_lumora", "btn_lumora.hint", nullptr, L"Lumora_16.png"},
        {&Plugin::reportButton, true, "btn_report", "btn_report.hint", L"report_32.png", L"report_16.png"},
    };
    for (const RibbonButton& button : buttons) {
        const std::int32_t id = create_button(pluginId, button.inGroup ? group : -1, ClickCallback());
        this->*button.id = id;
        set_button_text(pluginId, id, HostText(button.caption), HostText(button.hint));
        if (button.largeImage)
            set_button_image(pluginId, id, DataPath(button.largeImage).c_str());
        set_button_small_image(pluginId, id, DataPath(button.smallImage).c_str());
    }
}

void Plugin::LoadSettings()
{
    ::LoadSettings(settings, report, vcl_qd::windowsConfig, this);
}

void Plugin::on_plugin_unload()
{
    vcl_qd::PluginBase::on_plugin_unload();
    reportDialog.reset();
    manualAdd.reset();
}

void Plugin::on_gui_colors_change()
{
    // The window layer first: touch mode and the skin of its design.
    vcl_qd::PluginBase::on_gui_colors_change();
    if (design)
        design->Update();
    if (reportDialog)
        reportDialog->ApplyGuiColor(false);
}

void Plugin::on_selection_change()
{
    RefreshProperties();
    if (reportDialog)
        reportDialog->selectionChanged();
}

void Plugin::on_context_menu()
{
    add_context_button(pluginId, lumoraButton);
    add_context_button(pluginId, measureButton);
}

void Plugin::on_button_click(std::int32_t button)
{
    // Ids of other plugins' buttons reach every plugin; 0 is no button.
    if (button == 0)
        return;
    if (button == importButton)
        RunImport();
    else if (button == lumoraButton)
        ManualAttribution();
    else if (button == measureButton)
        RunMeasurement();
    else if (button == reportButton)
        ShowReport();
}

void Plugin::on_tab_sheet_placement(viewer::TabSheetPlacement* placement)
{
    if (!placement || placement->tabSheet != tabSheet || !panel)
        return;
    panel->SetParentWindow(placement->window);
    panel->SetClientSize(placement->clientWidth, placement->clientHeight);
    if (!panel->Visible())
        panel->Show();
}

void Plugin::on_tab_sheet_change(viewer::TabSheet* sheet)
{
    if (sheet && sheet->tabSheet == tabSheet)
        RefreshProperties();
}

void Plugin::on_model_load()
{
    vcl_qd::PluginBase::on_model_load();
    ResetCaches();
    // A project file brings the plugin's data with it: the panel keeps it.
    const wchar_t* path = get_loaded_ifc_path(pluginId);
    if (UpperExtension(path ? path : L"") != L".TKF")
        ShowInPanel(0);
    if (reportDialog) {
        reportDialog->reload(false);
        reportDialog->modelChanged();
    }
}

void Plugin::ShowInPanel(std::uint64_t id)
{
    if (panel)
        panel->setObject(id);
}
