/*
 * Visits a grid's marked rows in either direction, keeping just the last returned row and scanning
 * on from there, so a row unmarked during the loop is passed over.
 */
#include "qd/grids/grid_iterator.h"

#include "qd/grids/standard_grid.h"

GridIterator::~GridIterator()
{
    if (clearAtEnd_ && grid_->IsChecked())
        grid_->ClearChecks();
}

int GridIterator::first(int start)
{
    if (!grid_->IsChecked()) {
        current_ = start == -1 ? grid_->getRow() : start;
        return current_;
    }
    // Parks one row before the data rows, so that the scan in next() begins with the first of
    // them.
    current_ = grid_->FixedRows() - 1;
    return next();
}

int GridIterator::next()
{
    if (!grid_->IsChecked())
        return -1;
    for (int r = current_ + 1; r < grid_->RowCount(); ++r)
        if (grid_->getChecks(r))
            return current_ = r;
    current_ = grid_->RowCount();
    return -1;
}

int GridReverseIterator::first()
{
    if (!grid_->IsChecked()) {
        current_ = grid_->getRow();
        return current_;
    }
    current_ = grid_->RowCount();
    return next();
}

int GridReverseIterator::next()
{
    if (!grid_->IsChecked())
        return -1;
    for (int r = current_ - 1; r >= grid_->FixedRows(); --r)
        if (grid_->getChecks(r))
            return current_ = r;
    current_ = grid_->FixedRows() - 1;
    return -1;
}
