// A small deterministic software renderer of the host's model view: the
// objects' boxes and triangles, flat shaded in their current colours, with a
// depth buffer, seen from the view's camera.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host.h"

namespace teskar {

// The background of the rendered view, 0x00BBGGRR.
constexpr std::uint32_t ViewBackground = 0x00F0F0F0;

// The selection highlight of the window's view, 0x00BBGGRR: selected objects
// are drawn half in this colour.
constexpr std::uint32_t SelectionHighlight = 0x00D77800;

struct RenderOptions {
    // Selected objects drawn in the highlight (the window's view; the
    // plugins' screenshots show plain colours).
    bool highlightSelection = false;
    // When given: the object drawn at each pixel, 0 for the background, in
    // the order of the pixels.
    std::vector<std::uint64_t>* objects = nullptr;
};

// Renders the host's model into width × height pixels of three bytes each
// (red, green, blue), rows without padding, the bottom row first. False for
// a non-positive size or no buffer.
bool RenderView(const Host& host, std::int32_t width, std::int32_t height, std::uint8_t* pixels,
                const RenderOptions& options = {});

} // namespace teskar
