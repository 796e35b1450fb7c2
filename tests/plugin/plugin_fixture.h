// The plugin object as lumora.so makes it, loaded by the in-process host:
// this test program carries the library's entry, exports and plugin object,
// with the shipped language and pictures as its data folder and the
// settings in a temporary folder.
#pragma once

#include "plugin/plugin.h"
#include "tests/support/scoped_env.h"
#include "tests/support/host_fixture.h"
#include "tests/support/ui_support.h"

#include <string>
#include <vector>

class TformExport;

namespace lumora_test {

class PluginFixture : public HostFixture {
protected:
    PluginFixture();
    ~PluginFixture() override;

    // Loads the plugin through the host; the log is cleared afterwards
    // unless asked to keep it.
    void Load(bool keepLog = false);
    Plugin& plugin();

    // The calls of the host functions named, in order, as "name(args)".
    std::vector<std::string> Calls(const std::vector<std::string>& names) const;
    // The message boxes shown, as "caption | text | style".
    std::vector<std::string> Messages() const;
    // The plugin's text of a key, narrow.
    std::string Text(const char* key);
    // Fills the database with a few rows, as an import would.
    void SmallDatabase();
    // Clicks the ribbon's Report button and lets the events run: the report
    // dialog it shows, or null.
    TformExport* ClickReport();

    std::int32_t pluginId = 0;
    TempFolder settingsFolder;
    // The plugin keeps its settings under the user's data folder.
    ScopedEnv dataHome{"XDG_DATA_HOME", settingsFolder.Path().string()};
};

} // namespace lumora_test
