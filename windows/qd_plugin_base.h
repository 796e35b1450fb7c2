// The plugin base that connects the window layer to the host: the library's
// text hook, the library units, the design object and the localiser, from
// load to unload; the design follows the host's colours.
#pragma once

#include "windows/vcl_plugin_base.h"

namespace vcl_qd {

class PluginBase : public vcl::PluginBase {
public:
    PluginBase(HINSTANCE module, const wchar_t* name);
    // Frees the design object and the localiser that a load made when no
    // unload came before the plugin object goes (the library detached).
    ~PluginBase() override;

    void on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent) override;
    void on_plugin_unload() override;
    void on_gui_colors_change() override;
};

// The library's translation callback: the host's text of the key for the
// localiser's plugin, or an empty text without a localiser.
const wchar_t* localization_callback(const char* key);

} // namespace vcl_qd
