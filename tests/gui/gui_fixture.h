// The plugin object as the dialogs see it, over the in-process test host: a
// window-layer plugin base, the report definition, value caches, settings in
// a temporary folder, and a small model.
#pragma once

#include "data/data_sheet.h"
#include "data/lumora_map.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "report/exporter.h"
#include "report/values_cache.h"
#include "tests/windows/window_fixture.h"
#include "tests/support/ui_support.h"

#include <memory>
#include <string>

namespace lumora_test {

class TestServices : public vcl_qd::PluginServices {
public:
    TestServices(cpp::PluginBase& base, const std::wstring& settingsFile);

    cpp::PluginBase& Base() override { return base; }
    exporter::Exporter& Report() override { return report; }
    cache::Values& ValuesCache() override { return values; }
    Settings& GetSettings() override { return *settings; }
    DataSheet& Database() override { return database; }
    LumoraMap& DataMap() override { return *dataMap; }
    bool IsPropertyKnown(const std::wstring&, const std::wstring&) override { return true; }
    const objects::MaterialSet& Materials() override { return materials; }
    bool IsMaterialKnown(const std::wstring&) override { return true; }
    const std::vector<viewer::Classification>& Classifications() override { return classifications; }
    bool IsClassificationKnown(const std::wstring&, const std::wstring&) override { return true; }

    cpp::PluginBase& base;
    exporter::Exporter report;
    cache::Values values;
    std::unique_ptr<Settings> settings;
    DataSheet database;
    std::unique_ptr<LumoraMap> dataMap;
    objects::MaterialSet materials;
    std::vector<viewer::Classification> classifications;
};

class GuiFixture : public WindowFixture {
protected:
    GuiFixture();
    ~GuiFixture() override;

    // Loads a model and fills the object-query layer's object list.
    void Model(const std::string& json);
    // The folder of pictures the tests write (in the build folder).
    static std::string PictureFolder();

    std::unique_ptr<TestServices> services;
};

} // namespace lumora_test
