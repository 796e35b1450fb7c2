/*
 * Fills a list of object ids for a numeric mode, either by copying the list held in g_info or by
 * querying the host through ReadHostList, which three of the modes share; the caller's old ids are
 * replaced, not added to.
 */
#include "model/scope_objects.h"

#include "model/object_info.h"
#include "base/host_api.h"

#include <algorithm>

namespace objects {

namespace {

using HostList = std::int32_t (*)(std::int32_t, std::uint64_t*, std::int32_t);

// A host list in the two-call convention: the count first, then the ids.
void ReadHostList(HostList list, std::vector<std::uint64_t>& ids)
{
    const int plugin = g_info.PluginId;
    const std::int32_t count = list(plugin, nullptr, 0);
    ids.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
    if (ids.empty())
        return;
    const std::int32_t filled = list(plugin, ids.data(), static_cast<std::int32_t>(ids.size()));
    // The second answer decides the final length: with 10 counted and 7 written the list shrinks
    // to 7, and a negative answer empties it.
    ids.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(filled, 0, count)));
}

}  // namespace

bool ReadObjectsOfMode(int mode, std::vector<std::uint64_t>& ids)
{
    switch (mode) {
    case 0: ids = g_info.ModelObjects; return true;
    case 1: ReadHostList(&get_active, ids); return true;
    case 2: ReadHostList(&get_selected, ids); return true;
    case 3: ReadHostList(&get_visible, ids); return true;
    default: return false;
    }
}

}  // namespace objects
