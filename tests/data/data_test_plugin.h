// The fixture of the data tests: the in-process host with a plugin whose
// language is the shipped lang.en, the database, the data map and a manual
// attribution that the test controls.
#pragma once

#include "data/data_sheet.h"
#include "data/lumora_map.h"
#include "data/measurement.h"
#include "base/plugin_base.h"
#include "tests/support/host_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace lumora_test {

class TestPlugin : public cpp::PluginBase, public MeasurementPlugin {
public:
    TestPlugin();

    cpp::PluginBase& Base() override { return *this; }
    LumoraMap& DataMap() override { return map; }
    void ManualAttribution() override
    {
        ++manualAttributions;
        if (onManualAttribution)
            onManualAttribution();
    }

    DataSheet database;
    LumoraMap map{*this, database};
    std::function<void()> onManualAttribution;
    int manualAttributions = 0;
};

class DataFixture : public HostFixture {
protected:
    DataFixture();

    // The host text of a key in the plugin's language.
    std::wstring Text(const char* key) { return plugin.LocalizedText(key); }
    // The calls of one host function, without the plugin id: "(args)".
    std::vector<std::string> Args(const std::string& name) const;
    // The message boxes shown, as "caption | text | style".
    std::vector<std::string> Messages() const;
    void ClearLog();

    TestPlugin plugin;
};

// One line per database row, fields separated by "|".
std::string Dump(const DataSheet& database);

}  // namespace lumora_test
