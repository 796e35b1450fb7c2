// A form with a column grid over the small font and text element tables,
// and the grid's column order and widths as one-line dumps.
#pragma once

#include "grid_fixture.h"

#include "qd/grids/column_grid.h"

#include <string>

namespace grid_test {

struct ColumnGridForm : ::testing::Test {
    Tables tables;
    TForm* form = nullptr;
    QD_column_grid* grid = nullptr;

    void SetUp() override
    {
        ui_test::ensure_application();
        QD_standard_grid::DefaultFontTable = tables.fonts.data();
        QD_standard_grid::DefaultTextElemTable = tables.elems.data();
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(400, 200);
        grid = new QD_column_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 400, 200);
        form->Show();
    }
    void TearDown() override
    {
        delete form;
        ui_test::process_events();
        QD_standard_grid::DefaultFontTable = nullptr;
        QD_standard_grid::DefaultTextElemTable = nullptr;
    }
    // Column ids in display order.
    std::string order() const
    {
        std::string out;
        for (int c = 0; c < grid->ColCount(); ++c)
            out += (c ? " " : "") + std::to_string(grid->get_col_id(c));
        return out;
    }
    // Widths in display order (-1 for a hidden column).
    std::string widths() const
    {
        std::string out;
        for (int c = 0; c < grid->ColCount(); ++c)
            out += (c ? " " : "") + std::to_string(grid->ColWidths(c));
        return out;
    }
};

} // namespace grid_test
