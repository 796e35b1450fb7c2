// Pictures of the host's model view: one of the view as it stands, or a
// series from set camera positions, as PNG images that the caller owns.
#pragma once

#include "platform/abi/teskar_api.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/pngimage.h"

#include <cstdint>
#include <memory>
#include <vector>

// The picture series of the report's view setting.
enum ScreenShotMode : std::int32_t {
    ScreenShotCurrent = 0,
    ScreenShotDefault = 1,
    ScreenShotIsometric = 2,
    ScreenShotFacades = 3,
    ScreenShotOblique = 4,
};

using PngImages = std::vector<std::unique_ptr<TPngImage>>;

// The view rendered by the host as a 24-bit bitmap; null for a non-positive
// size or when the host renders nothing.
std::unique_ptr<TBitmap> ScreenShot(std::int32_t plugin, std::int32_t width, std::int32_t height);
// The same picture as a PNG image.
std::unique_ptr<TPngImage> PngScreenShot(std::int32_t plugin, std::int32_t width, std::int32_t height);
// Appends the PNG picture to the list when there is one.
void AddPngScreenShot(PngImages& list, std::int32_t plugin, std::int32_t width, std::int32_t height);
// The up vector of a camera that looks along the direction.
viewer::Vector3d UpVector(const viewer::Vector3d& direction);
// The pictures of one series; other modes give none.
PngImages PngScreenShots(std::int32_t plugin, std::int32_t mode);
