/*
 * Deletes the open windows at unload and passes colour changes on to them.
 */
#include "windows/vcl_plugin_base.h"

#include "base/host_api.h"
#include "windows/window.h"

namespace vcl {

PluginBase::PluginBase(HINSTANCE module_, const wchar_t* name_) : cpp::PluginBase(module_, name_) {}

PluginBase::~PluginBase() = default;

void PluginBase::on_plugin_unload()
{
    std::set<Window*> closing;
    // Emptied before the deletions, so a window's destructor that touches the set can't upset the
    // loop.
    closing.swap(windows);
    for (Window* window : closing)
        delete window;
}

void PluginBase::on_gui_colors_change()
{
    bool touchMode = is_touch_mode(pluginId) != 0;
    for (Window* window : windows)
        window->ApplyGuiColor(touchMode);
}

} // namespace vcl
