/*
 * Answers questions about the loaded model from cached host records and from direct walks over its
 * objects. One host call fills a record vector parallel to the list of model objects, and a map
 * leads from each id into that vector. The text queries fill this cache on first use, so whoever
 * changes the object list must clear or refill it: a filled vector is taken as current. Gathering
 * properties and materials bypasses the cache. Visibility changes and the colour-update bracket
 * share one nesting counter that decides when the view is redrawn.
 */
#include "model/object_info.h"

#include "model/material_iterator.h"
#include "model/predicate.h"
#include "base/host_api.h"
#include "qd/code_page.h"

namespace objects {

Info g_info;

namespace {

// The UTF-16 unit that leads a character: itself, or its high surrogate.
std::uint32_t LeadingUnit(wchar_t c)
{
    auto code = static_cast<std::uint32_t>(c);
    // U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D, so it sorts before U+FF01 although its code
    // is larger.
    return code < 0x10000 ? code : 0xD800 + ((code - 0x10000) >> 10);
}

// Fills one information vector for all model objects in one host call and
// indexes it by id, the first occurrence of an id winning.
template <class Record, class HostCall>
void CacheRecords(const std::vector<std::uint64_t>& ids, std::vector<Record>& records,
                  std::map<std::uint64_t, const Record*>& index, HostCall call)
{
    records.assign(ids.size(), Record{});
    if (!ids.empty())
        call(ids.data(), records.data(), static_cast<int>(ids.size()));
    // The index points into records, so it is rebuilt only after assign has settled the storage;
    // resizing the vector elsewhere would leave these pointers dangling.
    index.clear();
    for (std::size_t i = 0; i < ids.size(); ++i)
        index.emplace(ids[i], &records[i]);
}

} // namespace

int CompareOrdinal16(const wchar_t* a, const wchar_t* b)
{
    a = TextOrEmpty(a);
    b = TextOrEmpty(b);
    for (; *a && *a == *b; ++a, ++b) {
    }
    if (*a == *b)
        return 0;
    std::uint32_t unitA = LeadingUnit(*a);
    std::uint32_t unitB = LeadingUnit(*b);
    // Two characters with the same high surrogate order as their codes do.
    if (unitA == unitB)
        return static_cast<std::uint32_t>(*a) < static_cast<std::uint32_t>(*b) ? -1 : 1;
    return unitA < unitB ? -1 : 1;
}

bool PropertyLess::operator()(const PropertyKey& a, const PropertyKey& b) const
{
    // Comparing the name first keeps all sets of one property adjacent, which FindProperty relies
    // on for its lower_bound.
    int byName = CompareOrdinal16(a.PropertyName, b.PropertyName);
    if (byName != 0)
        return byName < 0;
    return CompareOrdinal16(a.SetName, b.SetName) < 0;
}

PropertyMap::const_iterator FindProperty(const PropertyMap& map, const wchar_t* setName, const wchar_t* propertyName)
{
    setName = TextOrEmpty(setName);
    propertyName = TextOrEmpty(propertyName);
    if (*setName) {
        auto exact = map.find(PropertyKey{setName, propertyName});
        if (exact != map.end())
            return exact;
    }
    // The empty set sorts first among the entries of one property name.
    auto first = map.lower_bound(PropertyKey{L"", propertyName});
    if (first == map.end() || CompareOrdinal16(first->first.PropertyName, propertyName) != 0)
        return map.end();
    // Only an entry outside any set may stand in for a named set: asking for set "A" and property
    // "Width" when only set "B" has a "Width" gives end().
    if (*setName && *first->first.SetName)
        return map.end();
    return first;
}

void Info::SetPluginId(int pluginId)
{
    PluginId = pluginId;
    // The iterator keeps its own copy of the id, so assigning PluginId directly would leave the
    // property rules walking with the old one.
    Iterator.PluginId = pluginId;
}

void Info::ClearModel()
{
    ModelObjects.clear();
    ProjectObjects.clear();
    // The indexes go before the vectors they point into. The emptied vectors also make the next
    // text query fill the cache again.
    InfoIndex.clear();
    InfoIndex2.clear();
    InfoRecords.clear();
    InfoRecords2.clear();
}

void Info::BeginColorUpdate()
{
    ++Nesting;
}

void Info::EndColorUpdate()
{
    // An unmatched close must not leave the bracket below zero, where no
    // later close would redraw.
    if (Nesting <= 0)
        return;
    if (--Nesting == 0)
        invalidate(PluginId);
}

void Info::ShowOnly(const std::vector<std::uint64_t>& ids, bool show)
{
    // The whole model is switched first and the listed objects after it; the reverse order would
    // overwrite their state.
    set_object_visible(PluginId, get_all_objects_id(PluginId), show ? 0 : 1, 0);
    for (std::uint64_t id : ids)
        set_object_visible(PluginId, id, show ? 1 : 0, 0);
    if (Nesting == 0)
        invalidate(PluginId);
}

void Info::Filter(std::vector<std::uint64_t>& out, const predicate::Predicate& rule)
{
    // The target must not be ModelObjects itself, which this would empty before the loop.
    out.clear();
    for (std::uint64_t id : ModelObjects) {
        if (rule.Check(id))
            out.push_back(id);
    }
}

void Info::CacheObjectInfo()
{
    CacheRecords(ModelObjects, InfoRecords, InfoIndex, [this](const std::uint64_t* ids, viewer::ObjectInfo* records, int n) {
        get_object_info(PluginId, ids, records, n);
    });
    ProjectObjects.clear();
    for (std::size_t i = 0; i < ModelObjects.size(); ++i) {
        if (InfoRecords[i].type == viewer::ObjectProject)
            ProjectObjects.push_back(ModelObjects[i]);
    }
}

void Info::CacheObjectInfo2()
{
    CacheRecords(ModelObjects, InfoRecords2, InfoIndex2, [this](const std::uint64_t* ids, viewer::ObjectInfo2* records, int n) {
        get_object_info2(PluginId, ids, records, n);
    });
}

const viewer::ObjectInfo* Info::FindInfo(std::uint64_t id)
{
    // An empty vector means not cached yet. For a model without objects the fill runs again at
    // each lookup, but makes no host call.
    if (InfoRecords.empty())
        CacheObjectInfo();
    auto found = InfoIndex.find(id);
    return found == InfoIndex.end() ? nullptr : found->second;
}

std::wstring Info::EntityText(std::uint64_t id)
{
    const viewer::ObjectInfo* record = FindInfo(id);
    return record && record->entity ? w1250_to_wide(record->entity) : std::wstring();
}

std::wstring Info::NameText(std::uint64_t id)
{
    const viewer::ObjectInfo* record = FindInfo(id);
    return record ? TextOrEmpty(record->name) : L"";
}

std::wstring Info::DescriptionText(std::uint64_t id)
{
    const viewer::ObjectInfo* record = FindInfo(id);
    return record ? TextOrEmpty(record->description) : L"";
}

std::wstring Info::LinkText(std::uint64_t id)
{
    if (InfoRecords2.empty())
        CacheObjectInfo2();
    auto found = InfoIndex2.find(id);
    return found == InfoIndex2.end() ? L"" : TextOrEmpty(found->second->linkText);
}

void Info::GatherProperties(const std::vector<std::uint64_t>& ids, PropertyMap& out)
{
    out.clear();
    property::FastIterator walk(PluginId);
    for (std::uint64_t id : ids) {
        for (walk.Load(id); !walk.Done(); walk.Next()) {
            const viewer::PropertySetData& record = walk.Current();
            const wchar_t* name = TextOrEmpty(record.name);
            // The key holds text pointers, not copies, so the map is usable only as long as those
            // texts live.
            auto [entry, added] = out.try_emplace(PropertyKey{walk.SetName, name});
            if (added) {
                entry->second.SetName = walk.SetName;
                entry->second.PropertyName = name;
                entry->second.Unit = record.unit;
            }
            // A later record replaces the value only while its kind is still -1: records of kind
            // -1, 2 and 1 under one key leave the value of kind 2.
            if (added || entry->second.Value.Kind == -1)
                entry->second.Value.Assign(record.valueKind, record.number, record.text);
        }
    }
}

void Info::GatherMaterials(const std::vector<std::uint64_t>& ids, MaterialSet& out)
{
    out.LargestCount = 0;
    out.Names.clear();
    out.Thicknesses.clear();
    material::Iterator walk(PluginId);
    for (std::uint64_t id : ids) {
        walk.Load(id);
        for (const viewer::Material3& record : walk.Records) {
            out.Names.insert(TextOrEmpty(record.name));
            // NaN has no place in an ordered set.
            if (record.thickness == record.thickness)
                out.Thicknesses.insert(record.thickness);
        }
        if (walk.Count() > out.LargestCount)
            out.LargestCount = walk.Count();
    }
}

} // namespace objects
