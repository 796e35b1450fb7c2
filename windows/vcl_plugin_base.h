// The plugin base with the set of open plugin windows, which it closes at
// unload and re-colours when the host's colours change.
#pragma once

#include "base/plugin_base.h"

#include <set>

namespace vcl {

class Window;

class PluginBase : public cpp::PluginBase {
public:
    PluginBase(HINSTANCE module, const wchar_t* name);
    ~PluginBase() override;

    // Deletes the windows of the set, in order, and empties it.
    void on_plugin_unload() override;
    // ApplyGuiColor (with the host's touch mode) of every window of the set.
    void on_gui_colors_change() override;

    // The open plugin windows; the set owns them.
    std::set<Window*>& OpenWindows() { return windows; }

private:
    std::set<Window*> windows;
};

} // namespace vcl
