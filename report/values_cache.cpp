/*
 * Returns the values of a report column, choosing a map by the column's type and a way to fill it
 * by the selector's mode. Get fills entries through the global objects::g_info, over either its
 * ModelObjects or the ids that ObjectsInScope collects, and hands out references into the maps.
 * Whole-model entries stay until Clear, so Clear has to run when the model changes. Scoped
 * requests write to scratch entries that later requests reuse, so their result must be used first.
 */
#include "report/values_cache.h"

#include "model/object_info.h"
#include "model/predicate_selector.h"
#include "model/scope_objects.h"
#include "report/column.h"

namespace cache {

namespace {

// The objects of a scoped request: the host's active, selected or visible
// objects, or the model objects that pass the selector's rules.
std::vector<std::uint64_t> ObjectsInScope(const predicate::Selector& selector)
{
    std::vector<std::uint64_t> ids;
    // The selector's rules run only when this returns false; otherwise the ids it read are the
    // answer.
    if (!objects::ReadObjectsOfMode(selector.Mode, ids))
        objects::g_info.Filter(ids, selector);
    return ids;
}

}  // namespace

objects::Values& Values::Get(const exporter::Column& column, const predicate::Selector& selector)
{
    objects::Info& info = objects::g_info;
    // Mode 0 means the whole model, the case whose result can be kept.
    const bool scoped = selector.Mode != 0;
    switch (column.Type) {
    case exporter::TypeMaterials:
        if (scoped) {
            objects::Values& scratch = property_values[std::wstring()];
            info.FillMaterialValues(ObjectsInScope(selector), scratch);
            return scratch;
        }
        // The null pointer marks "not computed yet", so a model without materials is still
        // computed just once.
        if (!material_names) {
            material_names = std::make_unique<objects::Values>();
            info.FillMaterialValues(info.ModelObjects, *material_names);
        }
        return *material_names;
    case exporter::TypeClassification: {
        // The edition is part of the key, which keeps two editions of one classification apart:
        // "A" with edition "2" becomes "A - 2".
        const std::wstring title = column.Edition.empty() ? column.Name : column.Name + L" - " + column.Edition;
        auto found = classification_values.find(title);
        if (found == classification_values.end()) {
            // Adding to a std::map leaves references to its other entries valid, so values
            // returned earlier survive this.
            found = classification_values.emplace(title, objects::Values()).first;
            info.FillClassificationValues(title, found->second);
        }
        return found->second;
    }
    case exporter::TypeMaterialByName: {
        // The selector plays no part here, yet the result goes to scratch and is computed anew on
        // each request.
        objects::Values& scratch = property_values[std::wstring()];
        info.FillMaterialNameValues(column.Name, scratch);
        return scratch;
    }
    case exporter::TypeLayerMaterial:
    case exporter::TypeLayerThickness: {
        const bool thickness = column.Type == exporter::TypeLayerThickness;
        auto& slots = thickness ? layer_thicknesses : layer_materials;
        auto fill = [&](const std::vector<std::uint64_t>& ids, objects::Values& values) {
            if (thickness)
                info.FillLayerThicknessValues(column.Index, ids, values);
            else
                info.FillLayerMaterialValues(column.Index, ids, values);
        };
        if (scoped) {
            objects::Values& scratch = slots[-1];
            fill(ObjectsInScope(selector), scratch);
            return scratch;
        }
        auto found = slots.find(column.Index);
        if (found == slots.end()) {
            found = slots.emplace(column.Index, objects::Values()).first;
            fill(info.ModelObjects, found->second);
        }
        return found->second;
    }
    default:
        if (scoped) {
            objects::Values& scratch = property_values[std::wstring()];
            info.FillPropertyValues(ObjectsInScope(selector), scratch, column.Name);
            return scratch;
        }
        auto found = property_values.find(column.Name);
        // An empty name is also the scratch key, so a found entry may hold another request's
        // values and is filled again; emplace then returns the existing entry.
        if (found == property_values.end() || column.Name.empty()) {
            found = property_values.emplace(column.Name, objects::Values()).first;
            info.FillPropertyValues(info.ModelObjects, found->second, column.Name);
        }
        return found->second;
    }
}

void Values::Clear()
{
    // References handed out by Get dangle after this.
    property_values.clear();
    classification_values.clear();
    material_names.reset();
    layer_thicknesses.clear();
    layer_materials.clear();
}

}  // namespace cache
