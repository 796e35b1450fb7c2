/*
 * Resets a report definition, gives it its default columns, lists what a property chooser can
 * offer and steps through the loaded project files. The cached records in objects::g_info supply
 * the objects, and their property sets supply the texts. FirstProject must run before NextProject,
 * because it takes the list of project objects and sets the cursor that NextProject moves on.
 */
#include "report/exporter.h"

#include "model/fast_iterator.h"
#include "model/scope_objects.h"
#include "base/host_api.h"

namespace exporter {

// A new report covers every object: the selector's include rule starts with
// one rule that accepts any entity.
Exporter::Exporter() = default;

Exporter::~Exporter()
{
    Columns.Clear();
    Sheet.Clear();
}

// Covers the display options alone; the selector, the columns and the report's name stay as they
// are. The last line marks the sheet as out of date.
void Exporter::ResetOptions()
{
    SummaryOnTop = Defaults::SummaryOnTop;
    ExtraSpacing = Defaults::ExtraSpacing;
    UseColors = Defaults::UseColors;
    UseUserColors = Defaults::UseUserColors;
    AddColumnCount = Defaults::AddColumnCount;
    Distinct = Defaults::Distinct;
    Theme = Defaults::Theme;
    AddView = Defaults::AddView;
    View = Defaults::View;
    ViewsOnSeparateSheet = Defaults::ViewsOnSeparateSheet;
    NeedsRebuild = true;
}

void Exporter::SetDefaultColumns()
{
    Columns.Clear();
    auto* entity = Columns.Add(new Column);
    entity->Set = L" Element Specific";
    entity->Name = L"IfcEntity";
    auto* name = Columns.Add(new Column);
    name->Set = L" Element Specific";
    name->Name = L"Name";
    auto* link = Columns.Add(new Column);
    link->Type = TypeObjectLink;
    const wchar_t* text = get_text(objects::g_info.PluginId, "text.ObjectLink");
    // A std::wstring must not be made from a null pointer, so a missing text becomes an empty
    // column name.
    link->Name = text ? text : L"";
}

void Exporter::GatherAvailableProperties()
{
    // Overwrites ObjectIds, the same list a build collects into. When the mode yields no direct
    // list, both chooser lists keep what they had.
    if (!objects::ReadObjectsOfMode(Selector.Mode, ObjectIds))
        return;
    objects::g_info.GatherProperties(ObjectIds, AvailableProperties);
    objects::g_info.GatherMaterials(ObjectIds, AvailableMaterials);
}

const ProjectInfo* Exporter::FirstProject()
{
    if (objects::g_info.InfoRecords.empty())
        objects::g_info.CacheObjectInfo();
    project_objects = objects::g_info.ProjectObjects;
    project_cursor = 0;
    return NextProject();
}

const ProjectInfo* Exporter::NextProject()
{
    if (project_cursor >= project_objects.size())
        return nullptr;
    // A file without one of the texts must not show the previous file's.
    project_info = ProjectInfo();
    property::FastIterator properties(objects::g_info.PluginId);
    properties.Load(project_objects[project_cursor]);
    for (properties.First(); !properties.Done(); properties.Next()) {
        const viewer::PropertySetData& record = properties.Current();
        const std::wstring name = record.name ? record.name : L"";
        const wchar_t* value = record.text ? record.text : L"";
        if (name == L"FileName") {
            project_info.FileName = value;
        } else if (name == L"Time Stamp") {
            project_info.TimeStamp = value;
            break;
        }
    }
    ++project_cursor;
    // Points at a member that the next call overwrites, so a caller copies what it wants to keep.
    return &project_info;
}

}  // namespace exporter
