/*
 * Replaces the previous object's records through two host calls; a count of zero or below leaves
 * the list empty and skips the second.
 */
#include "model/material_iterator.h"

#include "base/host_api.h"

namespace material {

void Iterator::Load(std::uint64_t objectId)
{
    ObjectId = objectId;
    int count = get_object_materials3(PluginId, objectId, nullptr, 0);
    Records.assign(static_cast<std::size_t>(count > 0 ? count : 0), viewer::Material3{});
    if (!Records.empty())
        get_object_materials3(PluginId, objectId, Records.data(), Count());
    Index = 0;
}

} // namespace material
