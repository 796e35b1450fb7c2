// Texts of the model that the report shows.
#include "model/object_info.h"

#include "model/material_iterator.h"
#include "base/host_api.h"

namespace objects {

std::wstring Info::ModelPath() { return TextOrEmpty(get_loaded_ifc_path(PluginId)); }

std::wstring Info::MaterialsText(std::uint64_t id)
{
    material::Iterator materials(PluginId);
    materials.Load(id);
    std::wstring text;
    for (const viewer::Material3& record : materials.Records) {
        // The test looks at the text so far, not at the position, so a leading empty name adds no
        // separator: "", "A", "B" gives "A; B".
        if (!text.empty())
            text += L"; ";
        text += TextOrEmpty(record.name);
    }
    return text;
}

}  // namespace objects
