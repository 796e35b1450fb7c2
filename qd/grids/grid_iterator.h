// Walks over the marked rows of a grid, falling back to the current row
// when no row is marked.
#pragma once

class QD_standard_grid;

// Marked rows from the top; clears the marks at its end when asked to.
class GridIterator {
public:
    explicit GridIterator(QD_standard_grid* grid, bool clearAtEnd = false) : grid_(grid), clearAtEnd_(clearAtEnd) {}
    ~GridIterator();
    GridIterator(const GridIterator&) = delete;
    GridIterator& operator=(const GridIterator&) = delete;

    // The first marked row; without marks start (or the current row for -1), once.
    int first(int start = -1);
    // The next marked row, or -1.
    int next();

private:
    QD_standard_grid* grid_;
    bool clearAtEnd_;
    int current_ = -1;
};

// Marked rows from the bottom, for deleting rows.
class GridReverseIterator {
public:
    explicit GridReverseIterator(QD_standard_grid* grid) : grid_(grid) {}
    // The last marked row; without marks the current row, once.
    int first();
    // The previous marked row, or -1.
    int next();

private:
    QD_standard_grid* grid_;
    int current_ = -1;
};
