// A small host of its own for the answers that the host stand-in never
// gives but a host may: classification parents that resolve to nothing or
// loop, an object listed under two parents or below itself, a property count
// beyond the buffer. It exports only the functions these cases need.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/abi/teskar_api.h"
#include "tests/model/odd_host.h"

#define ODD_HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void* Handle(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Reference handle -> parent handle; 100 is the only system.
const std::map<std::uintptr_t, std::uintptr_t> Parents = {
    {1, 100},        // resolves
    {2, 999},        // a parent that is neither reference nor system
    {3, 4}, {4, 3},  // a loop
    {5, 5},          // its own parent
    {6, 7}, {7, 999} // a chain that ends in nothing
};
const std::map<std::uint64_t, std::vector<std::uintptr_t>> ObjectReferences = {
    {1, {2, 1}}, {2, {3, 5, 6}}, {3, {2}}};


viewer::ClassificationReference Reference(std::uintptr_t handle)
{
    static const wchar_t* const Codes[] = {L"", L"R1", L"R2", L"R3", L"R4", L"R5", L"R6", L"R7"};
    viewer::ClassificationReference record;
    record.Handle = Handle(handle);
    record.Parent = Handle(Parents.at(handle));
    record.Identification = Codes[handle];
    record.Name = L"ref";
    return record;
}

// The object hierarchy: the root 1 lists 10 and 11; 10 lists 12 and itself;
// 11 lists 12 again and the root; 12 lists 10, placed already.
const std::map<std::uint64_t, std::vector<std::uint64_t>> Children = {
    {1, {10, 11}}, {10, {12, 10}}, {11, {12, 1}}, {12, {10}}};

} // namespace

std::map<std::string, int> lumora_test::g_odd_host_calls;

ODD_HOST_EXPORT std::int32_t get_object_classification_references(std::int32_t, std::uint64_t object,
                                                                  viewer::ClassificationReference* records,
                                                                  std::int32_t capacity)
{
    auto found = ObjectReferences.find(object);
    if (found == ObjectReferences.end())
        return 0;
    auto count = static_cast<std::int32_t>(found->second.size());
    for (std::int32_t i = 0; records && i < std::min(count, capacity); ++i)
        records[i] = Reference(found->second[static_cast<std::size_t>(i)]);
    return count;
}

ODD_HOST_EXPORT std::uint8_t get_classification_reference_data(std::int32_t, void* handle,
                                                               viewer::ClassificationReference* record)
{
    ++lumora_test::g_odd_host_calls["reference " + std::to_string(reinterpret_cast<std::uintptr_t>(handle))];
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (!Parents.count(value))
        return 0;
    *record = Reference(value);
    return 1;
}

ODD_HOST_EXPORT std::uint8_t get_classification_data(std::int32_t, void* handle, viewer::Classification* record)
{
    ++lumora_test::g_odd_host_calls["system " + std::to_string(reinterpret_cast<std::uintptr_t>(handle))];
    if (reinterpret_cast<std::uintptr_t>(handle) != 100)
        return 0;
    record->Name = L"System";
    return 1;
}

ODD_HOST_EXPORT std::uint64_t get_all_objects_id(std::int32_t)
{
    return 1;
}

ODD_HOST_EXPORT std::int32_t get_childs(std::int32_t, std::uint64_t object, std::uint64_t* ids, std::int32_t capacity)
{
    ++lumora_test::g_odd_host_calls["childs " + std::to_string(object)];
    auto found = Children.find(object);
    if (found == Children.end())
        return 0;
    auto count = static_cast<std::int32_t>(found->second.size());
    if (ids)
        std::copy_n(found->second.begin(), std::min(count, capacity), ids);
    return count;
}

// Fills what the buffer holds of 1200 records but always answers 1300.
ODD_HOST_EXPORT std::int32_t get_object_properties(std::int32_t, std::uint64_t, std::int32_t,
                                                   viewer::PropertySetData* records, std::int32_t capacity)
{
    for (std::int32_t i = 0; records && i < std::min(1200, capacity); ++i) {
        records[i].kind = viewer::RecordProperty;
        records[i].name = L"P";
    }
    return 1300;
}

