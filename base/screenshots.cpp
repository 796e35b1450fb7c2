/*
 * Turns the host's rendered view into PNG images. PngScreenShots first asks for the view's size,
 * then puts the view into the state its mode calls for, by ribbon clicks or by setting cameras,
 * and takes each picture through AddPngScreenShot. That path runs from the host's raw pixels over
 * a bitmap to a PNG, and a failed step yields null and no list entry. The host's view is shared
 * state: the steps change what the user sees, so their order matters.
 */
#include "base/screenshots.h"

#include "base/host_api.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

std::unique_ptr<TBitmap> ScreenShot(std::int32_t plugin, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<TBitmap> bitmap;
    {
        // Three bytes per pixel without padding between rows. Widening the width first keeps the
        // product out of 32-bit arithmetic.
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width) * height * 3, 0);
        if (!render_screenshot(plugin, width, height, buffer.data()))
            return nullptr;
        bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(width, height);
        // The host's first row is the picture's bottom row, pixels red first;
        // the bitmap's rows run from the top, pixels blue first.
        for (std::int32_t i = 0; i < height; ++i) {
            auto* line = static_cast<std::uint8_t*>(bitmap->ScanLine(height - 1 - i));
            // Source row i starts at i * width * 3: at width 200, row 2 starts at byte 1200.
            const std::uint8_t* source = buffer.data() + static_cast<std::size_t>(i) * width * 3;
            for (std::int32_t j = 0; j < width; ++j) {
                line[j * 4] = source[j * 3 + 2];
                line[j * 4 + 1] = source[j * 3 + 1];
                line[j * 4 + 2] = source[j * 3];
                line[j * 4 + 3] = 0xFF;
            }
        }
    }
    return bitmap;
}

std::unique_ptr<TPngImage> PngScreenShot(std::int32_t plugin, std::int32_t width, std::int32_t height)
{
    std::unique_ptr<TBitmap> bitmap = ScreenShot(plugin, width, height);
    if (!bitmap)
        return nullptr;
    auto png = std::make_unique<TPngImage>();
    png->Assign(*bitmap);
    return png;
}

void AddPngScreenShot(PngImages& list, std::int32_t plugin, std::int32_t width, std::int32_t height)
{
    // A failed picture is left out, so a series can be shorter than its list of directions and an
    // index does not prove which view a picture shows.
    if (std::unique_ptr<TPngImage> png = PngScreenShot(plugin, width, height))
        list.push_back(std::move(png));
}

viewer::Vector3d UpVector(const viewer::Vector3d& direction)
{
    // An up vector must not be parallel to the view direction. For a unit direction, z reaches 1
    // or -1 only when looking straight up or down, and then y serves as up; otherwise up is z.
    if (std::abs(direction.z) >= 1.0)
        return {0.0, 1.0, 0.0};
    return {0.0, 0.0, 1.0};
}

namespace {

void Click(std::int32_t plugin, std::initializer_list<const wchar_t*> items)
{
    // The items are clicked in the order given, each as a separate host command.
    for (const wchar_t* item : items)
        item_command(plugin, item, L"click");
}

// One picture per direction, each framing the whole model; the camera the
// view had is given back at the end.
void CameraSeries(PngImages& list, std::int32_t plugin, std::int32_t width, std::int32_t height,
                  std::initializer_list<viewer::Vector3d> directions)
{
    // The user's camera is read before the loop overwrites it and set again after the last
    // picture.
    viewer::Camera kept;
    kept.position = kept.direction = kept.up = {0.0, 0.0, 0.0};
    get_direction_camera(plugin, &kept);
    viewer::Camera camera;
    camera.position = {0.0, 0.0, 0.0};
    camera.scale = 1.0;
    camera.mode = 0;
    for (const viewer::Vector3d& direction : directions) {
        camera.direction = direction;
        camera.up = UpVector(direction);
        set_direction_camera(plugin, &camera);
        // The zoom has to follow the new direction, because what fits the view depends on where
        // the camera looks. The picture is taken only after both.
        zoom_to(plugin, get_all_objects_id(plugin));
        invalidate(plugin);
        AddPngScreenShot(list, plugin, width, height);
    }
    set_direction_camera(plugin, &kept);
    invalidate(plugin);
}

}  // namespace

PngImages PngScreenShots(std::int32_t plugin, std::int32_t mode)
{
    PngImages list;
    // An unknown mode leaves before any host call, so the view stays untouched.
    if (mode < ScreenShotCurrent || mode > ScreenShotOblique)
        return list;
    viewer::ViewRect rect;
    get_view_rect(plugin, &rect);
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    // About 0.577, the component that gives a diagonal direction length 1: three times its square
    // is 1.
    const double s = std::sqrt(3.0) / 3.0;
    switch (mode) {
    case ScreenShotCurrent:
        AddPngScreenShot(list, plugin, width, height);
        break;
    case ScreenShotDefault:
        Click(plugin, {L"btn_clear_all_offsets", L"btn_storey_reset", L"btn_perspective", L"btn_view_default", L"btn_reset"});
        AddPngScreenShot(list, plugin, width, height);
        break;
    case ScreenShotIsometric:
        Click(plugin, {L"btn_clear_all_offsets", L"btn_storey_reset", L"btn_perspective"});
        // Both directions look down (z is -s) from horizontally opposite sides, so together they
        // show all four sides. CameraSeries restores the camera, but not what the clicks reset.
        CameraSeries(list, plugin, width, height, {{-s, -s, -s}, {s, s, -s}});
        break;
    case ScreenShotFacades:
        Click(plugin, {L"btn_clear_all_offsets", L"btn_storey_reset", L"btn_perspective"});
        // Four horizontal directions, a quarter turn apart; with z at 0, UpVector keeps z up for
        // each of them.
        CameraSeries(list, plugin, width, height, {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}});
        break;
    case ScreenShotOblique:
        Click(plugin, {L"btn_clear_all_offsets", L"btn_storey_reset", L"btn_oblique", L"btn_view_front", L"btn_reset"});
        AddPngScreenShot(list, plugin, width, height);
        Click(plugin, {L"btn_view_back", L"btn_reset"});
        AddPngScreenShot(list, plugin, width, height);
        // This leaves the oblique projection again, ending in the default perspective view rather
        // than the one the user had.
        Click(plugin, {L"btn_perspective", L"btn_view_default"});
        break;
    }
    return list;
}
