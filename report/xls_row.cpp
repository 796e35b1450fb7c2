/*
 * Sets up report rows and paints their number, count and value cells in one pass, either as
 * ordinary rows or as group rows.
 */
#include "report/xls_row.h"

namespace xls {

Row::Row(std::size_t cell_count, std::uint64_t object_id)
    : object_id(object_id), cells(cell_count)
{
    set_expanded(true);
}

void Row::SetStyle(std::uint32_t fill, const Borders& borders)
{
    number.theme_fill_color = fill;
    number.borders = borders;
    // The count cell copies the number cell's font colour, which this call leaves as it was, so
    // the two stay alike.
    count.theme_font_color = number.theme_font_color;
    count.theme_fill_color = fill;
    count.borders = borders;
    for (Cell& cell : cells) {
        cell.theme_fill_color = fill;
        cell.borders = borders;
    }
}

void Row::SetGroupStyle(std::uint32_t fill, std::uint32_t font, const Borders& borders)
{
    number.theme_font_color = font;
    number.theme_fill_color = fill;
    number.borders = borders;
    count.theme_font_color = font;
    count.theme_fill_color = fill;
    count.borders = borders;
    for (Cell& cell : cells) {
        cell.theme_font_color = font;
        cell.theme_fill_color = fill;
        cell.borders = borders;
    }
}

}  // namespace xls
