/*
 * Adds the design, the localiser and the library texts to the plain plugin base. Load creates both
 * global objects for the plugin id, and unload takes them down again; windows and the library
 * callback reach them through the globals.
 */
#include "windows/qd_plugin_base.h"

#include "platform/dx/units_loader.h"
#include "base/host_api.h"
#include "windows/localizer.h"
#include "windows/update_design.h"
#include "windows/window_layer.h"
#include "qd/grids/column_grid.h"
#include "qd/grids/standard_grid.h"
#include "qd/library_texts.h"

namespace vcl_qd {

UpdateDesign* g_updateDesign = nullptr;
Localizer* g_localizer = nullptr;

const wchar_t* localization_callback(const char* key)
{
    const wchar_t* text = g_localizer ? get_text(g_localizer->PluginId(), key) : nullptr;
    return text ? text : L"";
}

PluginBase::PluginBase(HINSTANCE module_, const wchar_t* name_) : vcl::PluginBase(module_, name_) {}

PluginBase::~PluginBase()
{
    delete g_localizer;
    g_localizer = nullptr;
    delete g_updateDesign;
    g_updateDesign = nullptr;
}

void PluginBase::on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent)
{
    vcl::PluginBase::on_plugin_load(plugin, flag, parent);
    QD_column_grid::EnableColumnLocalization = true;
    set_localization_callback(&localization_callback);
    TdxUnitsLoader::Initialize();
    // Deleting first lets a repeated load replace the objects without leaking them.
    delete g_updateDesign;
    g_updateDesign = new UpdateDesign(plugin);
    delete g_localizer;
    g_localizer = new Localizer(plugin);
}

void PluginBase::on_plugin_unload()
{
    // The base deletes the open windows, so it runs while the design and localiser still exist.
    vcl::PluginBase::on_plugin_unload();
    delete g_localizer;
    g_localizer = nullptr;
    delete g_updateDesign;
    g_updateDesign = nullptr;
    TdxUnitsLoader::Finalize();
}

void PluginBase::on_gui_colors_change()
{
    QD_standard_grid::touchMode = is_touch_mode(pluginId) != 0;
    // Updated before the base call, because the windows recolour themselves from this design.
    if (g_updateDesign)
        g_updateDesign->Update();
    vcl::PluginBase::on_gui_colors_change();
}

} // namespace vcl_qd
