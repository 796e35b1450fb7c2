/*
 * Gives the plugin object its default behaviour and the state that derived classes build on. The
 * constructor derives the data, user and common folders from the module's path, before the host is
 * involved. Host calls need the plugin id, which arrives with on_plugin_load; that event also
 * loads the language file from the data folder. on_model_load then refreshes the two ids through
 * which the whole model and the selection are addressed. The remaining events do nothing or answer
 * a fixed value until overridden.
 */
#include "base/plugin_base.h"

#include "platform/win/module.h"
#include "platform/win/shell.h"
#include "base/host_api.h"
#include "base/string_pool.h"
#include "base/maker.h"

namespace cpp {

namespace {

// The text before its last "."; a text without one stays whole.
std::wstring WithoutExtension(const std::wstring& fileName)
{
    // Only the last dot counts: "walls.v2.dll" becomes "walls.v2".
    std::size_t dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
}

std::wstring ModulePath(HINSTANCE module)
{
    // The zeroed buffer makes the path empty when the system writes nothing, and the callers then
    // return that empty text because no separator is found.
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(static_cast<HMODULE>(module), buffer, MAX_PATH);
    return buffer;
}

} // namespace

std::wstring ModuleFolder(HINSTANCE module)
{
    std::wstring path = ModulePath(module);
    std::size_t separator = path.rfind(PathDelim);
    return separator == std::wstring::npos ? path : path.substr(0, separator);
}

std::wstring ModuleFileName(HINSTANCE module)
{
    std::wstring path = ModulePath(module);
    std::size_t separator = path.rfind(PathDelim);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring AppDataFolder(bool local)
{
    // Kinds 0 and 2 of SpecialFolder are the local and the all-users folder; the roaming kind 1 is
    // not used here.
    std::wstring folder = SpecialFolder(local ? 0 : 2);
    // Trailing separators go because the constructor adds its own. The empty check must come
    // first, as back() needs at least one character.
    while (!folder.empty() && folder.back() == PathDelim)
        folder.pop_back();
    return folder;
}

PluginBase::PluginBase(HINSTANCE module, const wchar_t* name)
    : module(module), name(name ? name : L"")
{
    const std::wstring delim(1, PathDelim);
    // The qualified call runs this class's version: during construction an override in a derived
    // class cannot be reached, so overriding DataFolderName does not move dataFolder. For
    // C:\Apps\walls.dll the result is C:\Apps\walls_data\, and the user folder ends in
    // \plugins\walls\.
    dataFolder = ModuleFolder(module) + delim + PluginBase::DataFolderName() + delim;
    std::wstring baseName = L"Teskar" + delim + L"plugins" + delim + WithoutExtension(ModuleFileName(module));
    userFolder = AppDataFolder(true) + delim + baseName + delim;
    commonFolder = AppDataFolder(false) + delim + baseName + delim;
}

PluginBase::~PluginBase() = default;

std::int32_t PluginBase::api_version_major()
{
    return 5;
}

std::int32_t PluginBase::api_version_minor()
{
    return 52;
}

void PluginBase::check_host_api_version(const viewer::Version*)
{
}

void PluginBase::get_plugin_info(viewer::PluginInfo* info)
{
    // The joined address is kept in a member because the record receives only a pointer; a local
    // string would be gone on return. The next call assigns it again, so copy the text rather than
    // keep the pointer.
    infoWeb = std::wstring(maker::WebSite) + L"/plugins";
    info->name = name.c_str();
    info->author = maker::Name;
    info->web = infoWeb.c_str();
    info->contact = maker::Contact;
    info->reserved = nullptr;
    info->folder = dataFolder.c_str();
}

std::int32_t PluginBase::on_drag_enter(std::int32_t, std::int32_t, std::int32_t)
{
    return 0;
}

std::int32_t PluginBase::on_drag_over(std::int32_t, std::int32_t, std::int32_t)
{
    return 0;
}

std::int32_t PluginBase::on_drop(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    return 0;
}

void PluginBase::on_plugin_load(std::int32_t plugin, std::uint8_t, HWND parent)
{
    // The id must be stored before LoadLanguage, which passes it to the host in each of its calls.
    pluginId = plugin;
    mainWindow = parent;
    LoadLanguage();
}

void PluginBase::on_plugin_unload() {}
void PluginBase::on_gui_colors_change() {}
void PluginBase::on_measure_change() {}

bool PluginBase::can_clear_model()
{
    return true;
}

void PluginBase::on_model_clear() {}
void PluginBase::on_main_form_close() {}
void PluginBase::on_selection_change() {}
void PluginBase::on_hover() {}
void PluginBase::on_draw() {}
void PluginBase::on_draw_object_click(std::int32_t) {}
void PluginBase::on_context_menu() {}
void PluginBase::on_gallery_item_context_menu(std::int32_t) {}
void PluginBase::on_tab_change() {}
void PluginBase::on_property_change() {}
void PluginBase::on_object_list_changed() {}
void PluginBase::on_button_click(std::int32_t) {}
void PluginBase::on_tab_sheet_placement(viewer::TabSheetPlacement*) {}
void PluginBase::on_tab_sheet_change(viewer::TabSheet*) {}
void PluginBase::on_plugin_message(std::int32_t, std::int32_t) {}

std::int32_t PluginBase::on_model_load_v2(std::uint8_t)
{
    return 0;
}

void PluginBase::on_model_save_v2() {}

void PluginBase::on_model_load()
{
    // Both ids are stored per model and stay 0 when the host lacks the function, since the
    // wrappers then answer zero.
    allObjectsId = get_all_objects_id(pluginId);
    selectionId = get_selected_id(pluginId);
}

void PluginBase::on_save_tkf() {}

std::wstring PluginBase::DataFolderName()
{
    return WithoutExtension(ModuleFileName(module)) + L"_data";
}

const wchar_t* PluginBase::HostText(const char* key)
{
    if (!key)
        return L"";
    return get_text(pluginId, key);
}

std::wstring PluginBase::LocalizedText(const char* key)
{
    const wchar_t* text = get_text(pluginId, key);
    // Null from the host becomes an empty text here, while HostText passes the host's pointer on
    // as it is.
    return text ? std::wstring(text) : std::wstring();
}

std::wstring PluginBase::DataPath(const wchar_t* fileName)
{
    return fileName ? dataFolder + fileName : dataFolder;
}

void PluginBase::LoadLanguage()
{
    const wchar_t* language = get_language(pluginId);
    // Language "de" gives the file lang.de in the data folder. A null language gives "lang.", and
    // the English file is tried if that does not load.
    std::wstring path = DataPath((L"lang." + std::wstring(language ? language : L"")).c_str());
    if (load_texts(pluginId, path.c_str()))
        return;
    path = DataPath(L"lang.en");
    load_texts(pluginId, path.c_str());
}

} // namespace cpp
