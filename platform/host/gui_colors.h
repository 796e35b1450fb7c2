// The host's interface colours by index (get_gui_color), 0x00BBGGRR: window,
// panel, borders, grid lines, headers and the selection gradients, for the
// light theme (0) and the dark one (1).
#pragma once

#include <cstdint>
#include <vector>

namespace teskar {

// The colours of a theme; an unknown theme has the light colours.
const std::vector<std::uint32_t>& GuiColors(std::uint8_t theme);

} // namespace teskar
