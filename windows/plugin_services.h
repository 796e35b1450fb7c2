// What the plugin's dialogs and panels reach of the plugin object: the
// report definition, the value caches, the settings, the imported database,
// the per-object data map and what the loaded model holds. The plugin object
// implements it; the dialogs sit below the plugin object and know only this.
#pragma once

#include <string>
#include <vector>

struct DataSheet;
class LumoraMap;
class Settings;
namespace cache {
class Values;
}
namespace cpp {
class PluginBase;
}
namespace exporter {
class Exporter;
}
namespace objects {
struct MaterialSet;
}
namespace viewer {
struct Classification;
}

namespace vcl_qd {

class PluginServices {
public:
    virtual ~PluginServices() = default;

    // The plugin object as the window layer knows it: id, folders, texts.
    virtual cpp::PluginBase& Base() = 0;
    // The one report definition and its built sheet.
    virtual exporter::Exporter& Report() = 0;
    // The distinct values of report columns.
    virtual cache::Values& ValuesCache() = 0;
    virtual Settings& GetSettings() = 0;
    // The imported classification database.
    virtual DataSheet& Database() = 0;
    // The plugin data of the model's objects.
    virtual LumoraMap& DataMap() = 0;

    // Whether the model has the property; an empty set matches any set.
    virtual bool IsPropertyKnown(const std::wstring& set, const std::wstring& name) = 0;
    // The model's materials, gathered on first use.
    virtual const objects::MaterialSet& Materials() = 0;
    virtual bool IsMaterialKnown(const std::wstring& name) = 0;
    // The model's classification systems, read once.
    virtual const std::vector<viewer::Classification>& Classifications() = 0;
    virtual bool IsClassificationKnown(const std::wstring& name, const std::wstring& edition) = 0;
};

// The plugin object while it exists, or null.
PluginServices* Services();
// Set by the plugin object when it is made, cleared when it goes.
void SetServices(PluginServices* services);

} // namespace vcl_qd
