// Host functions: object colours, visibility and selection, and redraws.
// Changes made by a plugin deliver no events; only the user's do.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

namespace {

// Appends only an id that is not in the list yet, so a repeated selection keeps the object's first
// place and the list holds the order in which objects were selected. Each call scans the whole
// list, which select_many pays once per id.
void Select(Host& host, std::uint64_t id)
{
    auto& selected = host.display.selected;
    if (std::find(selected.begin(), selected.end(), id) == selected.end())
        selected.push_back(id);
}

// An id that is not selected changes nothing; the others keep their order.
void Unselect(Host& host, std::uint64_t id)
{
    std::erase(host.display.selected, id);
}

} // namespace

TESKAR_EXPORT void set_object_color(std::int32_t plugin, std::uint64_t object, std::uint32_t color, std::uint8_t flag)
{
    // ObjectsOf gives every object for AllObjectsId, one object for an id the model knows, and
    // nothing for an unknown id or without a model. Colours are therefore kept per object:
    // colouring all of 500 objects writes 500 entries.
    if (Host* host = Enter("set_object_color", plugin, object, color, flag))
        for (std::uint64_t id : host->ObjectsOf(object))
            host->display.colors[id] = color;
}

TESKAR_EXPORT void set_object_default_color(std::int32_t plugin, std::uint64_t object, std::uint8_t flag)
{
    // An object goes back to its default by losing its entry, not by getting another colour;
    // erasing an id that has no entry does nothing.
    if (Host* host = Enter("set_object_default_color", plugin, object, flag))
        for (std::uint64_t id : host->ObjectsOf(object))
            host->display.colors.erase(id);
}

TESKAR_EXPORT void set_default_color(std::int32_t plugin, std::uint64_t object)
{
    if (Host* host = Enter("set_default_color", plugin, object))
        for (std::uint64_t id : host->ObjectsOf(object))
            host->display.colors.erase(id);
}

TESKAR_EXPORT void set_object_visible(std::int32_t plugin, std::uint64_t object, std::int32_t visible, std::uint8_t flag)
{
    // Any non-zero value shows the object. SetVisible expands AllObjectsId in the same way as the
    // colour functions do.
    if (Host* host = Enter("set_object_visible", plugin, object, visible, flag))
        host->SetVisible(object, visible != 0);
}

// The symbol is "select"; the C++ name differs so that it cannot clash with
// the C library's select() in this translation unit.
TESKAR_EXPORT void host_select(std::int32_t plugin, std::uint64_t object, std::uint8_t selected) __asm__("select");
void host_select(std::int32_t plugin, std::uint64_t object, std::uint8_t selected)
{
    Host* host = Enter("select", plugin, object, selected);
    if (!host)
        return;
    // AllObjectsId is answered before the lookup below, which is for single objects. Clearing
    // first means the result is the whole model in its own order, whatever was selected before;
    // the current object stays as it was.
    if (object == AllObjectsId) {
        host->display.selected.clear();
        if (selected)
            host->display.selected = host->ObjectsOf(AllObjectsId);
        return;
    }
    // HasModel must be asked first, because GetModel creates an empty model when there is none.
    if (!host->HasModel() || !host->GetModel().Find(object))
        return;
    // Selecting also makes the object current, even if it was selected already. Unselecting leaves
    // the current object alone, so it may lie outside the selection.
    if (selected) {
        Select(*host, object);
        host->display.current = object;
    } else {
        Unselect(*host, object);
    }
}

TESKAR_EXPORT void unselect_openings(std::int32_t plugin, std::uint64_t object)
{
    Host* host = Enter("unselect_openings", plugin, object);
    if (!host || !host->HasModel())
        return;
    // Ids the model does not find stay selected, as does every object whose entity name differs in
    // any character.
    std::erase_if(host->display.selected, [host](std::uint64_t id) {
        const Object* found = host->GetModel().Find(id);
        return found && std::string_view(found->entity) == "IfcOpeningElement";
    });
}

TESKAR_EXPORT void select_many(std::int32_t plugin, const std::uint64_t* ids, std::int32_t count, std::int32_t mode)
{
    Host* host = Enter("select_many", plugin, ids, count, mode);
    if (!host || !ids || !host->HasModel())
        return;
    // Adds to the selection without clearing it or changing the current object. Unknown ids are
    // skipped, and a count of zero or less adds nothing.
    for (std::int32_t i = 0; i < count; ++i)
        if (host->GetModel().Find(ids[i]))
            Select(*host, ids[i]);
}

TESKAR_EXPORT void apply_select_rules(std::int32_t plugin)
{
    Enter("apply_select_rules", plugin);
}

TESKAR_EXPORT void invalidate(std::int32_t plugin)
{
    if (Host* host = Enter("invalidate", plugin))
        ++host->display.invalidations;
}

// Checked by hand, since the C++ name host_select differs from the name of its type in teskar::fn.
static_assert(std::is_same_v<decltype(host_select), teskar::fn::select>);
TESKAR_CHECK_EXPORT(set_object_color);
TESKAR_CHECK_EXPORT(set_object_default_color);
TESKAR_CHECK_EXPORT(set_default_color);
TESKAR_CHECK_EXPORT(set_object_visible);
TESKAR_CHECK_EXPORT(unselect_openings);
TESKAR_CHECK_EXPORT(select_many);
TESKAR_CHECK_EXPORT(apply_select_rules);
TESKAR_CHECK_EXPORT(invalidate);

} // namespace teskar::exported
