// The plugin object's caches of model facts: emptied and refilled at a model
// load, partly at a property change; and the questions with which the
// report's columns are marked as available in the model.
#include "plugin/plugin.h"

#include "gui/form_properties.h"
#include "model/classification_iterator.h"
#include "model/predicate.h"
#include "base/host_api.h"

#include <cwchar>

namespace {

// A null text from the host counts as empty, since a string view must not be built from a null
// pointer: null matches L"" but not L"A".
bool SameText(const wchar_t* hostText, const std::wstring& text)
{
    return (hostText ? std::wstring_view(hostText) : std::wstring_view()) == text;
}

} // namespace

// Rebuilds in order of dependence: the object list first, because GatherProperties walks it.
// Materials and classifications are only emptied here; Materials() and Classifications() fill them
// again when next asked.
void Plugin::ResetCaches()
{
    objects::Info& info = objects::g_info;
    info.ClearModel();
    // Called without a buffer for the count, then again to fill one of that size; a count of zero
    // or less gives an empty list and skips the second call.
    const std::int32_t count = get_all_objects(pluginId, nullptr, 0);
    info.ModelObjects.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
    if (!info.ModelObjects.empty()) {
        const std::int32_t got =
            get_all_objects(pluginId, info.ModelObjects.data(), static_cast<std::int32_t>(info.ModelObjects.size()));
        // With 5 counted and 3 delivered, the list shrinks to 3, so no zero ids are left at its
        // end.
        if (got >= 0 && static_cast<size_t>(got) < info.ModelObjects.size())
            info.ModelObjects.resize(static_cast<size_t>(got));
    }
    properties.clear();
    info.GatherProperties(info.ModelObjects, properties);
    materials.Names.clear();
    materials.Thicknesses.clear();
    classifications.clear();
    ResetReportCaches();
    predicate::ClassificationIterator.reset();
}

// Only empties; the plugin object's own properties, materials and classifications stay, so a
// property change can use it without a full reset.
void Plugin::ResetReportCaches()
{
    report.AvailableProperties.clear();
    report.AvailableMaterials.Names.clear();
    report.AvailableMaterials.Thicknesses.clear();
    values.Clear();
}

// Gathers over the object list kept from the last model load; the host is not asked for the
// objects again.
void Plugin::on_property_change()
{
    objects::g_info.GatherProperties(objects::g_info.ModelObjects, properties);
    ResetReportCaches();
}

void Plugin::RefreshProperties()
{
    if (!is_active_tab_sheet(pluginId, tabSheet))
        return;
    const std::uint64_t id = get_current_product(pluginId);
    // Without a current object the panel keeps what it shows, because passing 0 would empty it.
    if (id != 0)
        ShowInPanel(id);
}

bool Plugin::IsPropertyKnown(const std::wstring& set, const std::wstring& name)
{
    try {
        return objects::FindProperty(properties, set.c_str(), name.c_str()) != properties.end();
    } catch (...) {
        // A lookup that throws counts as not known, so the caller gets an answer either way.
        return false;
    }
}

const objects::MaterialSet& Plugin::Materials()
{
    // An empty name set doubles as the mark for "not gathered yet", so a model without material
    // names is searched at each call. The reference returned is to the member, whose content goes
    // at the next ResetCaches.
    if (materials.Names.empty())
        objects::g_info.GatherMaterials(objects::g_info.ModelObjects, materials);
    return materials;
}

bool Plugin::IsMaterialKnown(const std::wstring& name)
{
    return Materials().Names.count(name) != 0;
}

const std::vector<viewer::Classification>& Plugin::Classifications()
{
    // Filled on first use after a reset, by the same count-then-fill calls as the object list.
    if (classifications.empty()) {
        const std::int32_t id = objects::g_info.PluginId;
        const std::int32_t count = get_classifications(id, nullptr, 0);
        classifications.assign(count > 0 ? static_cast<size_t>(count) : 0, viewer::Classification());
        if (!classifications.empty()) {
            const std::int32_t got =
                get_classifications(id, classifications.data(), static_cast<std::int32_t>(classifications.size()));
            if (got >= 0 && static_cast<size_t>(got) < classifications.size())
                classifications.resize(static_cast<size_t>(got));
        }
    }
    return classifications;
}

bool Plugin::IsClassificationKnown(const std::wstring& name, const std::wstring& edition)
{
    try {
        // Name and edition must both match; a record with a null edition is found by asking for an
        // empty one.
        for (const viewer::Classification& record : Classifications())
            if (SameText(record.Name, name) && SameText(record.Edition, edition))
                return true;
    } catch (...) {
    }
    // Reached when no record matches and also after an exception, which thus answers "not known".
    return false;
}
