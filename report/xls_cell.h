// A cell of the in-memory report sheet with its colours, borders and link.
#pragma once

#include "report/xls_value.h"

#include <cstdint>
#include <string>

namespace xls {

// Border style and colour; style 0 not set, 1 thin, 2 medium.
struct Border {
    std::int32_t style = 0;
    std::uint32_t color = NotSet;
};

struct Borders {
    Border left, top, right, bottom;
};

struct Cell {
    // Colours of the colour theme (shown when the report uses colours).
    std::uint32_t theme_font_color = NotSet;
    std::uint32_t theme_fill_color = NotSet;
    // Colours from the column's gradient (shown when user colours are on).
    std::uint32_t user_font_color = NotSet;
    std::uint32_t user_fill_color = NotSet;
    // Set on the cells of a group row that show its grouping values.
    bool bold = false;
    // An aggregated column met a text or yes/no value here (drawn red).
    bool warning = false;
    Value value;
    Borders borders;
    // 0 default, 1 left, 2 centre, 3 right.
    std::int32_t alignment = 0;
    // A text cell with a link becomes a hyperlink in the workbook.
    std::wstring link;
};

}  // namespace xls
