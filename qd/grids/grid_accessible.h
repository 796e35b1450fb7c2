// The accessible object of a column grid: every cell is a child, numbered
// row x 1000 + column + 1 as in the grid's focus and selection events.
#pragma once

#include "qd/accessible.h"
#include "qd/grids/standard_grid.h"

class QD_column_grid;

namespace QD {

class GridAccessible final : public Accessible {
public:
    explicit GridAccessible(QD_column_grid* grid);

    // The child id of a cell and the cell of a child id.
    static LONG cell_id(int column, int row) { return QD_standard_grid::accessibleChildId(column, row); }
    static int id_column(int id) { return (id - 1) % 1000; }
    static int id_row(int id) { return (id - 1) / 1000; }

    // The grid is gone: every further question is answered as disconnected.
    void disconnect();

    Accessible* make_clone() override;
    int child_count() override;
    BSTR child_name(int id) override;
    int child_role(int id) override;
    unsigned child_state(int id) override;
    int selected_child() override;
    // Connected while the grid and its window exist.
    bool connected() const override { return grid_ && has_window_; }

    void set_grid_window(HWND window);

private:
    QD_column_grid* grid_;
    bool has_window_ = false;
    int last_column_ = 0;
};

} // namespace QD
