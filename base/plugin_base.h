// The root class of the plugin object: one virtual operation per export of
// the library and per host event, each with a default that does nothing or
// answers a fixed value; the plugin id, the host main window, the click
// callback of the ribbon buttons, the plugin's name and folders; language
// loading and texts by key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/abi/teskar_api.h"

namespace cpp {

class PluginBase {
public:
    // Keeps the module handle and the name and works out the folders.
    PluginBase(HINSTANCE module, const wchar_t* name);
    virtual ~PluginBase();
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;

    // The interface version the plugin is written for: 5.52.
    virtual std::int32_t api_version_major();
    virtual std::int32_t api_version_minor();
    // The host's version; it changes nothing.
    virtual void check_host_api_version(const viewer::Version* host);
    // Fills the plugin information record with texts of this object.
    virtual void get_plugin_info(viewer::PluginInfo* info);
    virtual std::int32_t on_drag_enter(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual std::int32_t on_drag_over(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual std::int32_t on_drop(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    // Keeps the plugin id and the host main window, then loads the language.
    virtual void on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent);
    virtual void on_plugin_unload();
    virtual void on_gui_colors_change();
    virtual void on_measure_change();
    virtual bool can_clear_model();
    virtual void on_model_clear();
    virtual void on_main_form_close();
    virtual void on_selection_change();
    virtual void on_hover();
    virtual void on_draw();
    virtual void on_draw_object_click(std::int32_t drawObject);
    virtual void on_context_menu();
    virtual void on_gallery_item_context_menu(std::int32_t item);
    virtual void on_tab_change();
    virtual void on_property_change();
    virtual void on_object_list_changed();
    virtual void on_button_click(std::int32_t button);
    virtual void on_tab_sheet_placement(viewer::TabSheetPlacement* placement);
    virtual void on_tab_sheet_change(viewer::TabSheet* sheet);
    virtual void on_plugin_message(std::int32_t first, std::int32_t second);
    virtual std::int32_t on_model_load_v2(std::uint8_t flag);
    virtual void on_model_save_v2();
    // Keeps the all-objects id and the selection id of the new model.
    virtual void on_model_load();
    virtual void on_save_tkf();
    // The module's file name without its last extension, then "_data".
    virtual std::wstring DataFolderName();

    // The host's text of a key (null key: an empty text); it stays valid
    // while the host's language stays loaded.
    const wchar_t* HostText(const char* key);
    // A copy of the host's text of a key; no text gives an empty text.
    std::wstring LocalizedText(const char* key);
    // The data folder path followed by the file name (null: the folder alone).
    std::wstring DataPath(const wchar_t* fileName);
    // Loads the host's language texts for the plugin, falling back to English.
    void LoadLanguage();

    HINSTANCE Module() const { return module; }
    teskar::ClickCallback ClickCallback() const { return clickCallback; }
    void SetClickCallback(teskar::ClickCallback callback) { clickCallback = callback; }
    std::int32_t PluginId() const { return pluginId; }
    // The data folder path, with a trailing separator.
    const std::wstring& DataFolder() const { return dataFolder; }
    // The per-user and all-users folders of the plugin, with a trailing separator.
    const std::wstring& UserFolder() const { return userFolder; }
    const std::wstring& CommonFolder() const { return commonFolder; }
    std::uint64_t AllObjectsId() const { return allObjectsId; }
    std::uint64_t SelectionId() const { return selectionId; }
    const std::wstring& Name() const { return name; }
    HWND MainWindow() const { return mainWindow; }

protected:
    HINSTANCE module = nullptr;
    teskar::ClickCallback clickCallback = nullptr;
    std::int32_t pluginId = 0;
    std::wstring dataFolder;
    std::wstring userFolder;
    std::wstring commonFolder;
    std::uint64_t allObjectsId = 0;
    std::uint64_t selectionId = 0;
    std::wstring name;
    HWND mainWindow = nullptr;

private:
    // Backing of the information record's web address.
    std::wstring infoWeb;
};

// The module's folder: its full file name cut before the last separator.
std::wstring ModuleFolder(HINSTANCE module);
// The module's file name: the part after the last separator.
std::wstring ModuleFileName(HINSTANCE module);
// The local (per-user) or common (all-users) application-data folder,
// without a trailing separator.
std::wstring AppDataFolder(bool local);

} // namespace cpp
