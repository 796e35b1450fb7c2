// The plugin object of the data tests: a plugin base with the database, the
// data map and a manual attribution the test controls; the host texts of
// the database titles.
#pragma once

#include "plugin/data_sheet.h"
#include "plugin/lumora_map.h"
#include "plugin/measurement.h"
#include "plugin/plugin_base.h"
#include "tests/plugin/data_test_host.h"

#include <functional>

namespace testhost {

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

// Resets the host script and the log, binds the host functions and gives
// the script the English titles of the database columns.
void StartHost();

// One line per database row, fields separated by "|".
std::string Dump(const DataSheet& database);

}  // namespace testhost
