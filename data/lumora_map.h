// The plugin's data of every attributed model object, and its writing into
// the host as the property set "Lumora".
#pragma once

#include "data/data_row.h"
#include "data/data_sheet.h"
#include "data/lumora_data_tab.h"

#include <cstdint>
#include <map>

namespace cpp {
class PluginBase;
}

// Object id to the object's data; the tabs are owned by value.
class LumoraMap {
public:
    // The map writes through the plugin's host id and takes file names from
    // the plugin's database; both must outlive it.
    LumoraMap(cpp::PluginBase& plugin, const DataSheet& database);

    // The object's tab, or null. The pointer stays valid while the map lives.
    LumoraDataTab* Find(std::uint64_t id);
    // Attributes a database row to the object: a new tab, or every field of
    // the existing one replaced (an earlier measured quantity is discarded).
    void Assign(std::uint64_t id, const DataRow& row);
    // Writes the object's fifteen "Lumora" properties into the host; nothing
    // for an object without tab.
    void WriteProperties(std::uint64_t id);

    bool empty() const { return tabs_.empty(); }

private:
    cpp::PluginBase& plugin_;
    const DataSheet& database_;
    std::map<std::uint64_t, LumoraDataTab> tabs_;
};
