// A host with a loaded plugin id, language texts and GUI colours, and a
// window-layer plugin base over it, for the tests of the plugin's windows.
#pragma once

#include "windows/qd_plugin_base.h"
#include "tests/support/host_fixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumora_test {

class WindowFixture : public HostFixture {
protected:
    WindowFixture();
    ~WindowFixture() override;

    // Loads language texts ("key=text" lines) for the plugin.
    void Texts(const std::string& lines);
    // Host colour i becomes base + i for i up to 20.
    void NumberedColors(std::uint32_t base = 0x100);
    // The keys sent to get_text since the log was cleared.
    std::vector<std::string> KeysAsked() const;
    // A window-layer plugin base, loaded by the host (globals in place).
    vcl_qd::PluginBase& LoadedBase();

    std::int32_t pluginId = 0;
    TempFolder folder;
    std::optional<TestModule> module;
    std::unique_ptr<cpp::PluginBase> base;  // a plain plugin for windows
    std::unique_ptr<vcl_qd::PluginBase> layer;
};

} // namespace lumora_test
