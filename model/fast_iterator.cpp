#include "model/fast_iterator.h"

#include <algorithm>

#include "base/host_api.h"

namespace property {

namespace {

constexpr std::int32_t SetRecord = viewer::RecordPropertySet;
constexpr std::int32_t PropertyRecord = viewer::RecordProperty;

} // namespace

FastIterator::FastIterator(int pluginId) : Records(InitialRecords), PluginId(pluginId) {}

void FastIterator::Load(std::uint64_t objectId)
{
    ObjectId = objectId;
    auto capacity = [this] { return static_cast<int>(Records.size()); };
    Count = get_object_properties(PluginId, objectId, 0, Records.data(), capacity());
    if (Count == capacity()) {
        // The buffer may have been too small: ask for the total and grow.
        int total = get_object_properties(PluginId, objectId, 0, nullptr, 0);
        if (total > capacity())
            Records.resize(static_cast<std::size_t>(total));
        if (!Records.empty())
            Count = get_object_properties(PluginId, objectId, 0, Records.data(), capacity());
    }
    // A host that answers more than it was given room for is not read past.
    Count = std::clamp(Count, 0, capacity());
    First();
}

void FastIterator::First()
{
    Index = 0;
    SetName = Count > 0 && Records[0].kind == SetRecord ? objects::TextOrEmpty(Records[0].name) : L"";
    if (Index < Count && Records[0].kind != PropertyRecord)
        Next();
}

void FastIterator::Next()
{
    do {
        ++Index;
        if (Index < Count && Records[static_cast<std::size_t>(Index)].kind == SetRecord)
            SetName = objects::TextOrEmpty(Records[static_cast<std::size_t>(Index)].name);
    } while (Index < Count && Records[static_cast<std::size_t>(Index)].kind != PropertyRecord);
}

} // namespace property
