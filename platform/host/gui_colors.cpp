/*
 * Keeps one colour table per theme and hands out the one asked for. Both tables have 20 entries,
 * so an index that is valid in one is valid in the other.
 */
#include "platform/host/gui_colors.h"

namespace teskar {

// The tables are built on the first call and live until the program ends, so the reference stays
// good.
const std::vector<std::uint32_t>& GuiColors(std::uint8_t theme)
{
    static const std::vector<std::uint32_t> light = {
        0xFFFFFF, 0xF3F3F3, 0xD8D8D8, 0x202020, 0xC8C8C8, 0xA0A0A0, 0xFFFFFF, 0xE0E0E0,
        0xD0D0D0, 0xB0B0B0, 0x202020, 0xF8F8F8, 0xE8E8E8, 0xF7E8D8, 0xF0D8C0, 0xE8C8A8,
        0xF5DCC0, 0xEBC8A0, 0xE0B480, 0x404040,
    };
    // The same roles on dark grounds: light texts, darker selections.
    static const std::vector<std::uint32_t> dark = {
        0x2B2B2B, 0x333333, 0x505050, 0xE8E8E8, 0x585858, 0x707070, 0x2B2B2B, 0x3C3C3C,
        0x464646, 0x5A5A5A, 0xE8E8E8, 0x303030, 0x383838, 0x6A4A2A, 0x7A5632, 0x8A623A,
        0x704E2E, 0x805A34, 0x90663C, 0xC8C8C8,
    };
    return theme == 1 ? dark : light;
}

} // namespace teskar
