// The walk over the property records of one object.
#pragma once

#include <cstdint>
#include <vector>

#include "model/object_value.h"
#include "platform/abi/teskar_api.h"

namespace property {

// Walks the flat property list of one object, property by property, keeping
// the name of the set opened last. The record buffer is kept from object to
// object, so that most objects cost one host call.
class FastIterator {
public:
    static constexpr std::size_t InitialRecords = 1000;

    ValueConverter Converter;
    // The name of the set opened last; empty before the first set record.
    const wchar_t* SetName = L"";
    // 1000 records at first; grown for an object that has more, never shrunk.
    std::vector<viewer::PropertySetData> Records;
    // Valid records of the current object, and the current one.
    int Count = 0;
    int Index = 0;
    int PluginId = 0;
    std::uint64_t ObjectId = 0;

    explicit FastIterator(int pluginId = 0);

    // Fetches the object's records and stands on its first property.
    void Load(std::uint64_t objectId);
    // Stand on the first or the next property record (kind 0).
    void First();
    void Next();
    // Whether the walk has passed the last property.
    bool Done() const { return Index >= Count; }
    // The property record the walk stands on (only while not Done).
    const viewer::PropertySetData& Current() const { return Records[static_cast<std::size_t>(Index)]; }
};

} // namespace property
