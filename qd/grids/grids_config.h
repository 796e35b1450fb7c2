// The column layouts that column grids keep by grid id: for each grid its
// columns in display order with width and hidden state, whether the
// stretching column was on, and the single-line list switch.
#pragma once

#include <string>
#include <vector>

namespace config {

struct Column {
    std::string id;
    int width = 0;
    bool hidden = false;
};

struct Grid {
    std::wstring name;
    bool alignColumn = false;
    bool oneLineList = false;
    std::vector<Column> columns;

    // The column entry with exactly that id, or none.
    Column* find_column(const std::string& id);
};

} // namespace config

class QD_grids_config {
public:
    std::vector<config::Grid>& grids() { return FGrids; }
    // The entry with exactly that name, or none.
    config::Grid* find_grid(const std::wstring& name);
    config::Grid& add_grid(const std::wstring& name);

private:
    std::vector<config::Grid> FGrids;
};
