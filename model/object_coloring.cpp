// Colouring model objects by the values a report column takes, through a
// column's gradient.
#include "model/object_info.h"

#include "model/classification_iterator.h"
#include "model/material_iterator.h"
#include "model/predicate_gradient.h"
#include "base/host_api.h"

namespace objects {

namespace {

// The colour of a thickness: a list gradient looks up its text, any other
// the number itself.
std::uint32_t ThicknessColor(const predicate::Gradient& gradient, double thickness)
{
    // A list gradient is searched by text, so the number goes through Value first and the lookup
    // uses the Text that Assign leaves there.
    if (gradient.Type == predicate::gtList) {
        Value value;
        value.Assign(1, thickness, nullptr);
        return gradient.ColorForText(value.Text);
    }
    return gradient.ColorForNumber(thickness);
}

const wchar_t* NameOf(const viewer::Material3& record) { return TextOrEmpty(record.name); }

}  // namespace

// Sets each object's colour from the function, in one bracket; 0 leaves the
// object as it is.
template <class ColorOf>
static void ColorEach(Info& info, const std::vector<std::uint64_t>& ids, ColorOf color_of)
{
    // The bracket is destroyed only when this function returns or throws, so every colour set in
    // the loop falls within its lifetime.
    ColorUpdateScope bracket(info);
    for (std::uint64_t id : ids) {
        const std::uint32_t color = color_of(id);
        // A colour of 0 from the gradient itself is treated like a missing value: the object is
        // skipped and keeps its colour.
        if (color != 0)
            set_object_color(info.PluginId, id, color, 0);
    }
}

void Info::ColorByMaterials(const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient)
{
    // One iterator serves all ids: Load replaces its records, so a name pointer taken from them
    // has to be used before the next object loads.
    material::Iterator materials(PluginId);
    ColorEach(*this, ids, [&](std::uint64_t id) -> std::uint32_t {
        materials.Load(id);
        if (materials.Records.empty())
            return 0;
        return gradient.ColorForText(NameOf(materials.Records.front()));
    });
}

void Info::ColorByLayerMaterial(int layer, const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient)
{
    material::Iterator materials(PluginId);
    ColorEach(*this, ids, [&](std::uint64_t id) -> std::uint32_t {
        materials.Load(id);
        // Layers count from 0: with three records 0 to 2 are valid, while -1 and 3 skip the
        // object. The test has to precede the cast to size_t below, which would turn -1 into a
        // huge index.
        if (layer < 0 || layer >= materials.Count())
            return 0;
        return gradient.ColorForText(NameOf(materials.Records[static_cast<std::size_t>(layer)]));
    });
}

void Info::ColorByLayerThickness(int layer, const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient)
{
    material::Iterator materials(PluginId);
    ColorEach(*this, ids, [&](std::uint64_t id) -> std::uint32_t {
        materials.Load(id);
        if (layer < 0 || layer >= materials.Count())
            return 0;
        return ThicknessColor(gradient, materials.Records[static_cast<std::size_t>(layer)].thickness);
    });
}

void Info::ColorByMaterialName(const std::wstring& name, const std::vector<std::uint64_t>& ids,
                               const predicate::Gradient& gradient)
{
    material::Iterator materials(PluginId);
    ColorEach(*this, ids, [&](std::uint64_t id) -> std::uint32_t {
        materials.Load(id);
        // The comparison is exact, case included, and the first record that matches decides: where
        // the material fills two layers of 0.1 and 0.2, the colour is that of 0.1, not of their
        // sum.
        for (const viewer::Material3& record : materials.Records)
            if (name == NameOf(record))
                return ThicknessColor(gradient, record.thickness);
        return 0;
    });
}

void Info::ColorByClassification(const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient,
                                 const std::wstring& classification_name)
{
    classification::Iterator classifications(PluginId);
    ColorEach(*this, ids, [&](std::uint64_t id) -> std::uint32_t {
        for (classifications.Begin(id); !classifications.Done(); classifications.Next()) {
            const viewer::ClassificationReference* reference = classifications.Reference();
            const viewer::Classification* system = classifications.CurrentClassification();
            // An entry with either pointer null is passed over; the tests must stay ahead of the
            // read of system->Name. The first entry of the named system ends the search, whatever
            // the gradient answers.
            if (!reference || !system || classification_name != TextOrEmpty(system->Name))
                continue;
            return gradient.ColorForText(classification::ReferenceText(*reference));
        }
        return 0;
    });
}

void Info::ColorByProperty(const std::vector<std::uint64_t>& ids, const predicate::Gradient& gradient,
                           const std::wstring& property)
{
    property::FastIterator properties(PluginId);
    ColorEach(*this, ids, [&](std::uint64_t id) -> std::uint32_t {
        properties.Load(id);
        for (properties.First(); !properties.Done(); properties.Next()) {
            const viewer::PropertySetData& record = properties.Current();
            if (property != TextOrEmpty(record.name))
                continue;
            if (gradient.Type == predicate::gtList) {
                Value value;
                value.Assign(record.valueKind, record.number, record.text);
                return gradient.ColorForText(value.Text);
            }
            // A matching record that is neither real nor integer does not end the search: if the
            // name occurs first as a text and later as the real 2.5, the loop goes on and 2.5
            // picks the colour. With a list gradient the first match has already returned above.
            if (record.valueKind == viewer::ValueReal || record.valueKind == viewer::ValueInteger)
                return gradient.ColorForNumber(record.number);
        }
        return 0;
    });
}

}  // namespace objects
