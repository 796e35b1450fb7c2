// The one plugin object of lumora.so: the ribbon group, its four buttons and
// the "Lumora" tab sheet; the database, the per-object data, the settings,
// the report definition and the caches of model facts; the object data
// panel and the attribution dialog; and the four ribbon commands.
#pragma once

#include "model/object_info.h"
#include "platform/abi/teskar_api.h"
#include "data/data_sheet.h"
#include "data/lumora_map.h"
#include "data/measurement.h"
#include "windows/plugin_services.h"
#include "windows/qd_plugin_base.h"
#include "report/exporter.h"
#include "report/values_cache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Settings;
class TformExport;
class TFormManualAdd;
class TFormProperties;
namespace vcl_qd {
class UpdateDesign;
}

class Plugin : public vcl_qd::PluginBase, public vcl_qd::PluginServices, public MeasurementPlugin {
public:
    explicit Plugin(HINSTANCE module);
    ~Plugin() override;

    void get_plugin_info(viewer::PluginInfo* info) override;
    void on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent) override;
    void on_plugin_unload() override;
    void on_gui_colors_change() override;
    void on_selection_change() override;
    void on_context_menu() override;
    void on_property_change() override;
    void on_button_click(std::int32_t button) override;
    void on_tab_sheet_placement(viewer::TabSheetPlacement* placement) override;
    void on_tab_sheet_change(viewer::TabSheet* sheet) override;
    void on_model_load() override;

    // The ribbon commands.
    void RunImport();
    // Lets the user attribute a database row to the host's selection; with
    // no database it offers an import first.
    void ManualAttribution() override;
    void RunMeasurement();
    // The report command: the report dialog, made on first use and kept,
    // shown modeless (restored when minimised).
    void ShowReport();

    // (Re)reads the settings file and hands its options on.
    void LoadSettings();

    // Model caches: emptied and refilled when a model is loaded.
    void ResetCaches();
    // Brings the data panel to the host's current object while the plugin's
    // tab sheet is in front.
    void RefreshProperties();

    // What the dialogs reach of the plugin object.
    cpp::PluginBase& Base() override { return *this; }
    exporter::Exporter& Report() override { return report; }
    cache::Values& ValuesCache() override { return values; }
    Settings& GetSettings() override { return *settings; }
    DataSheet& Database() override { return database; }
    LumoraMap& DataMap() override { return dataMap; }
    bool IsPropertyKnown(const std::wstring& set, const std::wstring& name) override;
    const objects::MaterialSet& Materials() override;
    bool IsMaterialKnown(const std::wstring& name) override;
    const std::vector<viewer::Classification>& Classifications() override;
    bool IsClassificationKnown(const std::wstring& name, const std::wstring& edition) override;

    // Ribbon ids from the host; 0 before the load.
    std::int32_t GroupId() const { return group; }
    std::int32_t ImportButton() const { return importButton; }
    std::int32_t MeasureButton() const { return measureButton; }
    std::int32_t LumoraButton() const { return lumoraButton; }
    std::int32_t ReportButton() const { return reportButton; }
    std::int32_t TabSheetId() const { return tabSheet; }

    TFormProperties* PropertiesPanel() const { return panel.get(); }
    TFormManualAdd* ManualAddDialog() const { return manualAdd.get(); }
    TformExport* ReportDialog() const { return reportDialog.get(); }
    vcl_qd::UpdateDesign* Design() const { return design.get(); }
    const objects::PropertyMap& ModelProperties() const { return properties; }
    const std::vector<std::uint64_t>& Selection() const { return selection; }
    bool HasSettings() const { return settings != nullptr; }

private:
    void CreateButtons();
    // The panel shows the object; 0 empties it.
    void ShowInPanel(std::uint64_t id);
    // Step 5 and 6 of a cache reset, shared with a property change.
    void ResetReportCaches();

    // The control library's shared state (command line, file table, grid
    // pictures) lives as long as the plugin object, which the library's
    // attach makes and its detach deletes: first made, last gone.
    struct LibraryLifetime {
        LibraryLifetime();
        ~LibraryLifetime();
    } library;

    std::int32_t group = 0;
    std::int32_t importButton = 0;
    std::int32_t measureButton = 0;
    std::int32_t lumoraButton = 0;
    std::int32_t reportButton = 0;
    std::int32_t tabSheet = 0;
    objects::MaterialSet materials;
    std::vector<viewer::Classification> classifications;
    std::unique_ptr<TFormManualAdd> manualAdd;
    std::unique_ptr<TFormProperties> panel;
    std::vector<std::uint64_t> selection;
    DataSheet database;
    LumoraMap dataMap{*this, database};
    std::unique_ptr<Settings> settings;
    exporter::Exporter report;
    objects::PropertyMap properties;
    cache::Values values;
    std::unique_ptr<vcl_qd::UpdateDesign> design;
    // Goes before the report definition it shows.
    std::unique_ptr<TformExport> reportDialog;

    // Backing of the information record's texts.
    std::wstring infoWeb;
    std::wstring infoReserved;
};
