// Host functions: the camera, the view rectangle, view commands and
// screenshots of the model view.
#include "platform/host/exports_common.h"
#include "platform/host/renderer.h"

#include <cmath>
#include <string_view>

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

namespace {

void LookAlong(Host& host, viewer::Vector3d direction)
{
    host.view.camera.direction = direction;
    // The up vector must not be parallel to the direction, or the view has no defined roll. The
    // test expects a unit direction: {0, 0, -1} gets y as up, {0, 1, 0} gets z.
    host.view.camera.up = std::abs(direction.z) >= 1.0 ? viewer::Vector3d{0, 1, 0} : viewer::Vector3d{0, 0, 1};
    // Comes last, because ZoomTo places the camera by the direction just set.
    host.ZoomTo(AllObjectsId);
}

// The host's own ribbon items that change the view; others do nothing here.
bool RunViewCommand(Host& host, std::wstring_view item)
{
    if (item == L"btn_view_default" || item == L"btn_reset") {
        host.ResetCamera();
    } else if (item == L"btn_view_front") {
        // The camera stands opposite to its direction: looking along +y puts it on the low y side
        // of the model.
        LookAlong(host, {0, 1, 0});
    } else if (item == L"btn_view_back") {
        LookAlong(host, {0, -1, 0});
    } else if (item == L"btn_perspective") {
        // Only the projection changes; the camera keeps its place.
        host.view.perspective = true;
    } else if (item == L"btn_oblique") {
        host.view.perspective = false;
    } else if (item == L"btn_clear_all_offsets" || item == L"btn_storey_reset") {
        // No offsets or storey cuts are modelled.
    } else {
        // Tells item_command that the item is not known here. The offset and storey items above
        // count as known, although they change nothing.
        return false;
    }
    return true;
}

} // namespace

TESKAR_EXPORT void zoom_to(std::int32_t plugin, std::uint64_t object)
{
    // An object that is unknown or has no geometry leaves the camera where it is.
    if (Host* host = Enter("zoom_to", plugin, object))
        host->ZoomTo(object);
}

TESKAR_EXPORT void get_direction_camera(std::int32_t plugin, viewer::Camera* camera)
{
    Host* host = Enter("get_direction_camera", plugin, camera);
    if (host && camera)
        *camera = host->view.camera;
}

TESKAR_EXPORT void set_direction_camera(std::int32_t plugin, const viewer::Camera* camera)
{
    Host* host = Host::Current();
    if (!host)
        return;
    // A null camera is still logged, and the view stays unchanged.
    if (!camera) {
        host->log.Add("set_direction_camera", {Arg(plugin), "null"});
        return;
    }
    // Logs the vectors by their components, which is why this function writes its own entry
    // instead of going through Enter.
    auto vector = [](const viewer::Vector3d& v) { return "(" + Arg(v.x) + " " + Arg(v.y) + " " + Arg(v.z) + ")"; };
    host->log.Add("set_direction_camera", {Arg(plugin), vector(camera->position), vector(camera->direction), vector(camera->up)});
    // Stored as given, without making the direction a unit vector; ZoomTo normalizes its own copy.
    host->view.camera = *camera;
}

TESKAR_EXPORT void get_view_rect(std::int32_t plugin, viewer::ViewRect* rect)
{
    Host* host = Enter("get_view_rect", plugin, rect);
    if (host && rect)
        *rect = host->view.rect;
}

TESKAR_EXPORT std::int32_t item_command(std::int32_t plugin, const wchar_t* item, const wchar_t* command)
{
    Host* host = Enter("item_command", plugin, item, command);
    // The null tests must come first, as a wstring_view cannot be built from a null pointer.
    // "click" is the only command that is carried out.
    if (!host || !item || !command || std::wstring_view(command) != L"click")
        return 0;
    return RunViewCommand(*host, item) ? 1 : 0;
}

// Renders the model view into the buffer; 0 for a bad size or no buffer.
TESKAR_EXPORT std::uint8_t render_screenshot(std::int32_t plugin, std::int32_t width, std::int32_t height, std::uint8_t* pixels)
{
    Host* host = Enter("render_screenshot", plugin, width, height, pixels);
    return host && RenderView(*host, width, height, pixels) ? 1 : 0;
}

TESKAR_CHECK_EXPORT(zoom_to);
TESKAR_CHECK_EXPORT(get_direction_camera);
TESKAR_CHECK_EXPORT(set_direction_camera);
TESKAR_CHECK_EXPORT(get_view_rect);
TESKAR_CHECK_EXPORT(item_command);
TESKAR_CHECK_EXPORT(render_screenshot);

} // namespace teskar::exported
