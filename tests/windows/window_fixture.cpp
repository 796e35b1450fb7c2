/*
 * Sets up what a window test needs: the application, the bound plugin side, a module, a plugin id
 * from the host and a plain base loaded with that id. The steps build on each other, and the host
 * log is cleared last so that tests see only their own calls. The window layer is made on demand
 * by LoadedBase.
 */
#include "tests/windows/window_fixture.h"

#include "plugin/plugin_entry.h"
#include "qd/library_texts.h"
#include "tests/support/ui_support.h"

// The library entry is linked in for the plugin base; these tests make their
// plugin objects themselves.
cpp::PluginBase* CreatePlugin(HINSTANCE)
{
    return nullptr;
}

namespace lumora_test {

WindowFixture::WindowFixture()
{
    ui_test::ensure_application();
    BindPluginSide();
    module.emplace(folder.Path(), "lumora.so");
    pluginId = host.LoadPlugin(nullptr, {});
    base = std::make_unique<cpp::PluginBase>(module->Handle(), L"lumora");
    base->on_plugin_load(pluginId, 0, nullptr);
    host.log.Clear();
}

WindowFixture::~WindowFixture()
{
    // Unloading here deletes windows still open while the host and module exist.
    if (layer)
        layer->on_plugin_unload();
    set_localization_callback(nullptr);
}

void WindowFixture::Texts(const std::string& lines)
{
    host.LoadTexts(pluginId, folder.Write("texts.lang", lines).wstring());
}

void WindowFixture::NumberedColors(std::uint32_t base_)
{
    host.gui.colors.clear();
    for (std::uint32_t i = 0; i <= 20; ++i)
        host.gui.colors.push_back(base_ + i);
}

std::vector<std::string> WindowFixture::KeysAsked() const
{
    std::vector<std::string> keys;
    for (const std::string& call : CallTexts("get_text")) {
        // get_text(<id>, "<key>")
        auto open = call.find('"');
        // For get_text(7, "one") the size is 18 and the quote is at 12, so 18 - 12 - 3 = 3
        // characters remain.
        keys.push_back(call.substr(open + 1, call.size() - open - 3));
    }
    return keys;
}

vcl_qd::PluginBase& WindowFixture::LoadedBase()
{
    if (!layer) {
        layer = std::make_unique<vcl_qd::PluginBase>(module->Handle(), L"lumora");
        layer->on_plugin_load(pluginId, 0, nullptr);
        host.log.Clear();
    }
    return *layer;
}

} // namespace lumora_test
