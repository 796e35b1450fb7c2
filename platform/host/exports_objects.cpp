// Host functions: the model's objects, their lists and information records.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;
using teskar::exports::ListAnswer;

namespace teskar::exported {

namespace {

// Visibility is stored as a set of hidden ids, so the visible ones are worked out on each call, in
// model order.
std::vector<std::uint64_t> VisibleObjects(const Host& host)
{
    std::vector<std::uint64_t> ids;
    for (std::uint64_t id : host.ObjectsOf(AllObjectsId))
        if (!host.display.hidden.count(id))
            ids.push_back(id);
    return ids;
}

void Fill(const Object& object, viewer::ObjectInfo& record)
{
    record.type = object.type;
    record.name = object.name;
    record.description = object.description;
    record.entity = object.entity;
    record.guid = object.guid;
}

void Fill(const Object& object, viewer::ObjectInfo2& record)
{
    // The cast picks the overload for the base record. Without it the call would choose this same
    // function again and never end.
    Fill(object, static_cast<viewer::ObjectInfo&>(record));
    record.linkText = object.linkText;
}

// One record per id, in the order of the ids; an unknown id gets a zeroed one.
template <class Record>
void FillInfos(Host* host, const std::uint64_t* ids, Record* records, std::int32_t count)
{
    if (!host || !ids || !records)
        return;
    // A count of zero or less leaves the records untouched.
    for (std::int32_t i = 0; i < count; ++i) {
        // Reset before the lookup, so nothing the caller left in the buffer survives for an
        // unknown id or without a model.
        records[i] = Record{};
        // The record type chooses the Fill overload at compile time. HasModel guards GetModel,
        // which would otherwise create an empty model during a mere query.
        if (const Object* object = host->HasModel() ? host->GetModel().Find(ids[i]) : nullptr)
            Fill(*object, records[i]);
    }
}

} // namespace

TESKAR_EXPORT std::uint64_t get_all_objects_id(std::int32_t plugin)
{
    // This id names no single object: ObjectsOf expands it to the whole model, and get_childs
    // answers it with the roots.
    return Enter("get_all_objects_id", plugin) ? AllObjectsId : 0;
}

TESKAR_EXPORT std::uint64_t get_selected_id(std::int32_t plugin)
{
    return Enter("get_selected_id", plugin) ? SelectionId : 0;
}

TESKAR_EXPORT std::int32_t get_all_objects(std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity)
{
    Host* host = Enter("get_all_objects", plugin, ids, capacity);
    // Ids come in model order; without a model the list is empty.
    return host ? ListAnswer(host->ObjectsOf(AllObjectsId), ids, capacity) : 0;
}

TESKAR_EXPORT std::int32_t get_selected(std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity)
{
    Host* host = Enter("get_selected", plugin, ids, capacity);
    // Ids come in the order of selection, unlike get_visible and get_active, which follow the
    // model.
    return host ? ListAnswer(host->display.selected, ids, capacity) : 0;
}

TESKAR_EXPORT std::int32_t get_visible(std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity)
{
    Host* host = Enter("get_visible", plugin, ids, capacity);
    return host ? ListAnswer(VisibleObjects(*host), ids, capacity) : 0;
}

TESKAR_EXPORT std::int32_t get_active(std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity)
{
    Host* host = Enter("get_active", plugin, ids, capacity);
    if (!host)
        return 0;
    // In model order.
    std::vector<std::uint64_t> active;
    // The active ids are held in an ordered set, which would give them by number. Walking the
    // model's ids instead restores the model's order and drops any active id the model does not
    // hold.
    for (std::uint64_t id : host->ObjectsOf(AllObjectsId))
        if (host->display.active.count(id))
            active.push_back(id);
    return ListAnswer(active, ids, capacity);
}

TESKAR_EXPORT std::uint64_t get_current_product(std::int32_t plugin)
{
    Host* host = Enter("get_current_product", plugin);
    // Follows the last object selected through select or by the user, or the one given to
    // Host::SetCurrent. It is not cleared by unselecting, so it need not be in the list from
    // get_selected.
    return host ? host->display.current : 0;
}

TESKAR_EXPORT std::int32_t get_childs(std::int32_t plugin, std::uint64_t object, std::uint64_t* ids, std::int32_t capacity)
{
    Host* host = Enter("get_childs", plugin, object, ids, capacity);
    if (!host || !host->HasModel())
        return 0;
    // The roots are the starting point for walking the tree: ask for the children of AllObjectsId,
    // then for those of each id received.
    if (object == AllObjectsId)
        return ListAnswer(host->GetModel().RootIds(), ids, capacity);
    const Object* found = host->GetModel().Find(object);
    // Direct children only; deeper levels take further calls.
    return found ? ListAnswer(found->children, ids, capacity) : 0;
}

TESKAR_EXPORT void get_object_info(std::int32_t plugin, const std::uint64_t* ids, viewer::ObjectInfo* records, std::int32_t count)
{
    // Enter's result goes straight in, as FillInfos itself returns on a null host.
    // get_object_info2 differs only in its record type, which adds the link text.
    FillInfos(Enter("get_object_info", plugin, ids, records, count), ids, records, count);
}

TESKAR_EXPORT void get_object_info2(std::int32_t plugin, const std::uint64_t* ids, viewer::ObjectInfo2* records, std::int32_t count)
{
    FillInfos(Enter("get_object_info2", plugin, ids, records, count), ids, records, count);
}

TESKAR_EXPORT std::uint8_t first_geometry(std::int32_t plugin, std::uint64_t object)
{
    Host* host = Enter("first_geometry", plugin, object);
    // The condition covers both the host and the model, so GetModel is reached only when both
    // exist.
    const Object* found = host && host->HasModel() ? host->GetModel().Find(object) : nullptr;
    return found && found->HasGeometry() ? 1 : 0;
}

TESKAR_EXPORT double get_volume(std::int32_t plugin, std::uint64_t object)
{
    Host* host = Enter("get_volume", plugin, object);
    const Object* found = host && host->HasModel() ? host->GetModel().Find(object) : nullptr;
    // 0.0 stands for no host, no model and an unknown object alike, so a caller cannot tell these
    // from an object whose stored volume is zero.
    return found ? found->volume : 0.0;
}

TESKAR_EXPORT const wchar_t* get_loaded_ifc_path(std::int32_t plugin)
{
    Host* host = Enter("get_loaded_ifc_path", plugin);
    if (!host)
        return nullptr;
    // A plugin can tell the cases apart: null means no host, an empty text means no model.
    return host->HasModel() ? host->GetModel().SourcePath().c_str() : L"";
}

TESKAR_EXPORT void need_save_tkf(std::int32_t plugin, std::uint8_t changed)
{
    // All plugins share this one flag and the last call wins: passing 0 takes back a change
    // announced earlier.
    if (Host* host = Enter("need_save_tkf", plugin, changed))
        host->dialogs.projectChanged = changed != 0;
}

TESKAR_CHECK_EXPORT(get_all_objects_id);
TESKAR_CHECK_EXPORT(get_selected_id);
TESKAR_CHECK_EXPORT(get_all_objects);
TESKAR_CHECK_EXPORT(get_selected);
TESKAR_CHECK_EXPORT(get_visible);
TESKAR_CHECK_EXPORT(get_active);
TESKAR_CHECK_EXPORT(get_current_product);
TESKAR_CHECK_EXPORT(get_childs);
TESKAR_CHECK_EXPORT(get_object_info);
TESKAR_CHECK_EXPORT(get_object_info2);
TESKAR_CHECK_EXPORT(first_geometry);
TESKAR_CHECK_EXPORT(get_volume);
TESKAR_CHECK_EXPORT(get_loaded_ifc_path);
TESKAR_CHECK_EXPORT(need_save_tkf);

} // namespace teskar::exported
