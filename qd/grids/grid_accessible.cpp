/*
 * Answers accessibility queries about a column grid, presenting the grid as a table and its cells
 * as numbered children. An id is turned back into column and row, and text, options and focus are
 * read live from the grid. The child methods use grid_ unchecked, so they may run only while
 * connected() holds, which disconnect() ends.
 */
#include "qd/grids/grid_accessible.h"

#include "qd/grids/column_grid.h"

namespace QD {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool BlankText(const std::wstring& text)
{
    for (wchar_t c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

BSTR MakeString(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

} // namespace

GridAccessible::GridAccessible(QD_column_grid* grid) : grid_(grid)
{
    // A grid without a window yet starts unconnected, until set_grid_window receives a handle.
    set_grid_window(grid->HandleAllocated() ? grid->Handle() : nullptr);
}

void GridAccessible::set_grid_window(HWND window)
{
    has_window_ = window != nullptr;
    set_window(window);
}

void GridAccessible::disconnect()
{
    grid_ = nullptr;
    set_grid_window(nullptr);
}

Accessible* GridAccessible::make_clone()
{
    if (!grid_)
        return nullptr;
    return new GridAccessible(grid_);
}

// An upper bound for child ids, not a number of cells: with 3 columns and 5 rows the last cell has
// id 4003 and this returns 5003.
int GridAccessible::child_count() { return grid_->Columns()->Count() + grid_->RowCount() * 1000; }

BSTR GridAccessible::child_name(int id)
{
    if (id == CHILDID_SELF)
        return MakeString(grid_->Id());
    const int column = id_column(id);
    const int row = id_row(id);
    std::wstring name;
    if (grid_->Options() & goRowSelect) {
        for (int i = 0; i < grid_->Columns()->Count(); ++i)
            name += L"\n- " + grid_->GetCellText(i, row);
    } else {
        name = grid_->GetCellText(column, row);
        // Moving to another column, the first cell read names its column.
        if (grid_->Col() != last_column_) {
            // Remembered even when the header is blank, so the header is looked up once per column
            // change.
            last_column_ = grid_->Col();
            std::wstring header = grid_->GetCellText(column, 0);
            if (!BlankText(header))
                name = L"Kolumna:" + header + L":" + name;
        }
    }
    return MakeString(name);
}

int GridAccessible::child_role(int id)
{
    if (id == CHILDID_SELF)
        return ROLE_SYSTEM_TABLE;
    return (grid_->Options() & goRowSelect) ? ROLE_SYSTEM_ROW : ROLE_SYSTEM_CELL;
}

unsigned GridAccessible::child_state(int id)
{
    unsigned state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (id == selected_child() && grid_->Focused())
        state |= STATE_SYSTEM_FOCUSED;
    return state;
}

int GridAccessible::selected_child() { return static_cast<int>(cell_id(grid_->Col(), grid_->Row())); }

} // namespace QD
