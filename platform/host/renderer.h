// A small deterministic software renderer of the host's model view: the
// objects' boxes and triangles, flat shaded in their current colours, with a
// depth buffer, seen from the view's camera.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace teskar {

// The background of the rendered view, 0x00BBGGRR.
constexpr std::uint32_t ViewBackground = 0x00F0F0F0;

// Renders the host's model into width × height pixels of three bytes each
// (red, green, blue), rows without padding, the bottom row first. False for
// a non-positive size or no buffer.
bool RenderView(const Host& host, std::int32_t width, std::int32_t height, std::uint8_t* pixels);

} // namespace teskar
