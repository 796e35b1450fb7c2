// A form with an owner-data grid over small font and text element tables,
// and a text dump of the cell records the owner was asked for.
#pragma once

#include "qd/grids/standard_grid.h"

#include "platform/vcl/forms.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace grid_test {

// Two fonts (plain and a larger one) and twenty text elements with
// distinct colours, so a resolved colour names the element it came from.
struct Tables {
    TFont plain;
    TFont large;
    std::array<QD_FONT, 2> fonts{};
    std::array<TEXT_ELEM, 20> elems{};

    Tables()
    {
        plain.SetName(L"DejaVu Sans");
        plain.SetHeight(-11);
        large.SetName(L"DejaVu Sans");
        large.SetHeight(-20);
        fonts[0] = measure(&plain);
        fonts[1] = measure(&large);
        for (int i = 0; i < 20; ++i) {
            elems[i].name = "elem";
            elems[i].fontIndex = 0;
            elems[i].textColor = static_cast<TColor>(0x000100 * i + 0x10);
            elems[i].backColor = static_cast<TColor>(0x010000 * (i + 1) + 0xE0E0);
        }
    }

    static QD_FONT measure(TFont* font)
    {
        TBitmap probe(4, 4);
        HDC dc = probe.Canvas()->Handle();
        SelectObject(dc, font->Handle());
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        return QD_FONT{font, static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAveCharWidth)};
    }
};

// What the owner is asked for, one line per request.
inline std::string describe(const GridCellData& cell)
{
    char line[128];
    std::snprintf(line, sizeof line, "%d,%d type=%d state=%#x fmt=%#x", cell.col, cell.row, cell.cellType,
                  cell.state, cell.textFormat);
    return line;
}

struct GridForm : ::testing::Test {
    Tables tables;
    TForm* form = nullptr;
    QD_standard_grid* grid = nullptr;
    // Texts the owner reports, by (column, row); "" elsewhere.
    std::function<void(GridCellData&)> owner;

    void SetUp() override
    {
        ui_test::ensure_application();
        QD_standard_grid::DefaultFontTable = tables.fonts.data();
        QD_standard_grid::DefaultTextElemTable = tables.elems.data();
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(320, 220);
        grid = new QD_standard_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 320, 220);
        grid->SetDefaultColWidth(60);
        grid->TGridModel::SetDefaultRowHeight(20);
        grid->SetColCount(4);
        grid->SetRowCount(8);
        grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (owner)
                owner(cell);
        };
    }
    void TearDown() override
    {
        delete form;
        ui_test::process_events();
        QD_standard_grid::DefaultFontTable = nullptr;
        QD_standard_grid::DefaultTextElemTable = nullptr;
        QD_standard_grid::touchMode = false;
    }
    // Shows the form and makes the view valid, as an owner does after filling.
    void show()
    {
        form->Show();
        grid->UpdateView();
        ui_test::process_events();
    }
    // The client point in the middle of a cell.
    TPoint centre(int col, int row) const
    {
        TRect r = grid->CellRect(col, row);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void click(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        TPoint p = centre(col, row);
        ui_test::click(grid, p.x, p.y, b, mods);
    }
};

} // namespace grid_test
