// The distinct values of report columns, read from the host.
#include "model/object_info.h"

#include "model/classification_iterator.h"
#include "model/material_iterator.h"
#include "model/object_values.h"
#include "base/host_api.h"
#include "base/string_pool.h"

namespace objects {

namespace {

// The value keeps the pointer it is given, not a copy, so a text built on the spot has to be
// pooled before it comes here.
Value TextValue(const wchar_t* text)
{
    Value value;
    value.Assign(0, 0.0, text);
    return value;
}

Value RealValue(double number)
{
    Value value;
    value.Assign(1, number, nullptr);
    return value;
}

}  // namespace

// Matches by property name alone, so equally named properties from different sets end up in one
// list. Duplicates are collected freely, because the ordered set behind Values::Assign drops them.
void Info::FillPropertyValues(const std::vector<std::uint64_t>& ids, Values& values, const std::wstring& property)
{
    values.Name = property;
    std::vector<Value> found;
    property::FastIterator properties(PluginId);
    for (std::uint64_t id : ids) {
        properties.Load(id);
        for (properties.First(); !properties.Done(); properties.Next()) {
            const viewer::PropertySetData& record = properties.Current();
            if (property != TextOrEmpty(record.name))
                continue;
            Value value;
            value.Assign(record.valueKind, record.number, record.text);
            found.push_back(value);
        }
    }
    values.Assign(found);
}

void Info::FillMaterialValues(const std::vector<std::uint64_t>& ids, Values& values)
{
    std::vector<Value> found;
    material::Iterator materials(PluginId);
    for (std::uint64_t id : ids) {
        materials.Load(id);
        for (const viewer::Material3& record : materials.Records)
            found.push_back(TextValue(record.name));
    }
    values.Assign(found);
}

void Info::FillLayerMaterialValues(int layer, const std::vector<std::uint64_t>& ids, Values& values)
{
    std::vector<Value> found;
    material::Iterator materials(PluginId);
    for (std::uint64_t id : ids) {
        materials.Load(id);
        // The layer is a zero-based record index: layer 2 needs an object with at least three
        // records, and objects with fewer add nothing. The test for a negative layer must come
        // before the cast to an unsigned index.
        if (layer >= 0 && layer < materials.Count())
            found.push_back(TextValue(materials.Records[static_cast<std::size_t>(layer)].name));
    }
    values.Assign(found);
}

void Info::FillLayerThicknessValues(int layer, const std::vector<std::uint64_t>& ids, Values& values)
{
    std::vector<Value> found;
    material::Iterator materials(PluginId);
    for (std::uint64_t id : ids) {
        materials.Load(id);
        if (layer >= 0 && layer < materials.Count())
            found.push_back(RealValue(materials.Records[static_cast<std::size_t>(layer)].thickness));
    }
    values.Assign(found);
}

// Walks all model objects rather than a caller's list, and takes the thickness of each record
// whose material has exactly this name, wherever it stands among the object's records.
void Info::FillMaterialNameValues(const std::wstring& name, Values& values)
{
    std::vector<Value> found;
    material::Iterator materials(PluginId);
    for (std::uint64_t id : ModelObjects) {
        materials.Load(id);
        for (const viewer::Material3& record : materials.Records)
            if (name == TextOrEmpty(record.name))
                found.push_back(RealValue(record.thickness));
    }
    values.Assign(found);
}

void Info::FillClassificationValues(const std::wstring& key, Values& values)
{
    // The first call passes no buffer and only asks for the number of records; a count of zero or
    // less leaves the vector empty and skips the second call.
    const std::int32_t count = get_classification_references(PluginId, key.c_str(), nullptr, 0);
    std::vector<viewer::ClassificationReference> records(count > 0 ? static_cast<std::size_t>(count) : 0);
    std::vector<Value> found;
    if (!records.empty()) {
        const std::int32_t filled = get_classification_references(PluginId, key.c_str(), records.data(), count);
        // Keeps only records that were really filled and never grows past the buffer: with a count
        // of 5, a result of 3 keeps 3, 7 keeps 5 and -1 keeps none.
        records.resize(static_cast<std::size_t>(std::max<std::int32_t>(0, std::min(filled, count))));
        for (const viewer::ClassificationReference& record : records)
            found.push_back(TextValue(QD::g_string_pool.intern(classification::ReferenceText(record).c_str())));
    }
    // Values::Assign empties Items first, so the present values are copied out and passed along
    // with the new ones. Standing in front, they win over equal newcomers.
    std::vector<Value> all(values.Items.begin(), values.Items.end());
    all.insert(all.end(), found.begin(), found.end());
    values.Assign(all);
}

}  // namespace objects
