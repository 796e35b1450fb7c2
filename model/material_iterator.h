// The material (layer) records of one object.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/abi/teskar_api.h"

namespace material {

// Holds the material records of the object loaded last, in the host's layer
// order; they are read by index from 0 to Count.
class Iterator {
public:
    int PluginId = 0;
    std::uint64_t ObjectId = 0;
    std::vector<viewer::Material3> Records;
    int Index = 0;

    explicit Iterator(int pluginId = 0) : PluginId(pluginId) {}

    // Fetches the object's records (count first, then the records).
    void Load(std::uint64_t objectId);
    int Count() const { return static_cast<int>(Records.size()); }
};

} // namespace material
