// The object-query layer: the plugin's read access to the loaded model.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/fast_iterator.h"
#include "model/object_value.h"
#include "platform/abi/teskar_api.h"

namespace predicate {
class Predicate;
struct Gradient;
}

namespace objects {

struct Values;

// One property gathered over many objects; the texts belong to the host.
struct Property {
    const wchar_t* SetName = L"";
    const wchar_t* PropertyName = L"";
    const char* Unit = nullptr;
    objects::Value Value;
};

// The key of gathered properties: (set name, property name).
struct PropertyKey {
    const wchar_t* SetName = L"";
    const wchar_t* PropertyName = L"";
};

// Orders keys by property name, then by set name (the empty set first), both
// by ordinal comparison of their UTF-16 units. A strict weak ordering.
struct PropertyLess {
    bool operator()(const PropertyKey& a, const PropertyKey& b) const;
};

using PropertyMap = std::map<PropertyKey, Property, PropertyLess>;

// The entry of a set and property name: with an empty set name, the first
// entry of that property name in any set; with a set name, that set's entry,
// else the entry of that property name outside any set. end() when none.
PropertyMap::const_iterator FindProperty(const PropertyMap& map, const wchar_t* setName, const wchar_t* propertyName);

// Three-way ordinal comparison of two texts by their UTF-16 units (a
// character beyond U+FFFF compares as its surrogate pair).
int CompareOrdinal16(const wchar_t* a, const wchar_t* b);

// The materials of a set of objects.
struct MaterialSet {
    std::set<std::wstring> Names;
    // The most material records that one object of the set had.
    int LargestCount = 0;
    std::set<double> Thicknesses;
};

// A text computed at most once: whether it holds its value yet, and the text.
struct Optional {
    bool HasValue = false;
    std::wstring Text;
};

// The one object-query layer of the library (objects::g_info): the model's
// objects, their information records, the colour-update bracket and the
// bulk queries. Runs on the host's user-interface thread only.
class Info {
public:
    // Used by the property rules; one walk at a time.
    property::FastIterator Iterator;
    // Filled by the property rules while they walk Iterator.
    objects::Property CurrentProperty;
    int PluginId = 0;
    // Depth of the colour-update bracket.
    std::int32_t Nesting = 0;
    std::vector<std::uint64_t> ModelObjects;
    std::vector<std::uint64_t> ProjectObjects;
    std::vector<viewer::ObjectInfo> InfoRecords;
    std::vector<viewer::ObjectInfo2> InfoRecords2;
    std::map<std::uint64_t, const viewer::ObjectInfo*> InfoIndex;
    std::map<std::uint64_t, const viewer::ObjectInfo2*> InfoIndex2;

    // Stores the plugin id, also into the embedded iterator.
    void SetPluginId(int pluginId);
    // Empties the object lists, the information records and their indexes.
    void ClearModel();

    // The colour-update bracket: host calls made inside it do not redraw;
    // closing the outermost sends one invalidate.
    void BeginColorUpdate();
    void EndColorUpdate();
    // Hides the whole model and shows the given objects (show true), or
    // shows the model and hides them (show false); redraws unless a bracket
    // is open.
    void ShowOnly(const std::vector<std::uint64_t>& ids, bool show);

    // The model objects that the rule accepts (negation applied), in order.
    void Filter(std::vector<std::uint64_t>& out, const predicate::Predicate& rule);

    // Fill the information records of the model objects in one host call.
    void CacheObjectInfo();
    void CacheObjectInfo2();
    // The object's texts; empty for an id without an information record.
    std::wstring EntityText(std::uint64_t id);
    std::wstring NameText(std::uint64_t id);
    std::wstring DescriptionText(std::uint64_t id);
    std::wstring LinkText(std::uint64_t id);

    // Every (set, property) pair of the objects, once, with the value of the
    // first record that had one.
    void GatherProperties(const std::vector<std::uint64_t>& ids, PropertyMap& out);
    // The material names and thicknesses of the objects.
    void GatherMaterials(const std::vector<std::uint64_t>& ids, MaterialSet& out);

    // The host's path of the loaded model; empty when it gives none.
    std::wstring ModelPath();
    // The object's material names in host order, joined with "; ".
    std::wstring MaterialsText(std::uint64_t id);

    // Colour the objects by a column's gradient, inside one colour-update
    // bracket; objects that yield no colour keep theirs.
    void ColorByMaterials(const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient);
    void ColorByLayerMaterial(int layer, const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient);
    void ColorByMaterialName(const std::wstring& name, const std::vector<std::uint64_t>& ids,
                             const predicate::Gradient& gradient);
    void ColorByLayerThickness(int layer, const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient);
    void ColorByClassification(const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient,
                               const std::wstring& classification);
    void ColorByProperty(const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient,
                         const std::wstring& property);

    // The distinct values of a column over objects (each empties the target
    // first, except the classification fill, which runs on new entries only).
    void FillPropertyValues(const std::vector<std::uint64_t>& ids, Values& values, const std::wstring& property);
    void FillMaterialValues(const std::vector<std::uint64_t>& ids, Values& values);
    void FillLayerMaterialValues(int layer, const std::vector<std::uint64_t>& ids, Values& values);
    void FillLayerThicknessValues(int layer, const std::vector<std::uint64_t>& ids, Values& values);
    void FillMaterialNameValues(const std::wstring& name, Values& values);
    void FillClassificationValues(const std::wstring& key, Values& values);

private:
    const viewer::ObjectInfo* FindInfo(std::uint64_t id);
};

// Opens a colour-update bracket for its lifetime, so that an error inside a
// colouring still closes it.
class ColorUpdateScope {
public:
    explicit ColorUpdateScope(Info& info) : info_(info) { info_.BeginColorUpdate(); }
    ~ColorUpdateScope() { info_.EndColorUpdate(); }
    ColorUpdateScope(const ColorUpdateScope&) = delete;
    ColorUpdateScope& operator=(const ColorUpdateScope&) = delete;

private:
    Info& info_;
};

extern Info g_info;

} // namespace objects
