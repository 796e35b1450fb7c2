// The host window's light and dark themes: the Qt palette of the window and
// the interface colours plugins read through get_gui_color.
#pragma once

#include <cstdint>

namespace teskar {

class Host;

constexpr std::uint8_t LightTheme = 0;
constexpr std::uint8_t DarkTheme = 1;

// Sets the theme's colours in the host and the application's palette, then
// tells the plugins (on_gui_colors_change).
void ApplyTheme(Host& host, std::uint8_t theme);

} // namespace teskar
