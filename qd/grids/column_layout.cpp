// Keeping a column grid's layout in the shared grids configuration.
#include "qd/grids/column_grid.h"
#include "qd/grids/grids_config.h"

#include <string>

// Returns a pointer into columns, or null when no entry has the id; among duplicates the first
// wins. Inserting or erasing columns can invalidate it.
config::Column* config::Grid::find_column(const std::string& id)
{
    for (Column& c : columns)
        if (c.id == id)
            return &c;
    return nullptr;
}

config::Grid* QD_grids_config::find_grid(const std::wstring& name)
{
    for (config::Grid& g : FGrids)
        if (g.name == name)
            return &g;
    return nullptr;
}

// Appends without looking for the name, so find_grid has to be asked first, as
// WriteColumnsToConfig does.
config::Grid& QD_grids_config::add_grid(const std::wstring& name)
{
    FGrids.push_back(config::Grid{name, false, false, {}});
    return FGrids.back();
}

void QD_column_grid::ReadColumnsFromConfig()
{
    if (!FInitialised || !GridsConfig || FId.empty())
        return;
    if (config::Grid* entry = GridsConfig->find_grid(FId))
        SetColumnsFromGridData(*entry);
}

void QD_column_grid::WriteColumnsToConfig()
{
    if (!FInitialised || !GridsConfig || FId.empty())
        return;
    config::Grid* entry = GridsConfig->find_grid(FId);
    if (!entry)
        entry = &GridsConfig->add_grid(FId);
    SetColumnsToGridData(*entry);
}

void QD_column_grid::SetColumnsToGridData(config::Grid& entry)
{
    entry.alignColumn = getAlignColId() == FInit.alignColId;
    entry.oneLineList = OneLineList();
    entry.columns.clear();
    // Entries are written in display order, so their position is the saved column order; a column
    // without an object is stored under its numeric id.
    for (int display = 0; display < ColCount(); ++display) {
        int id = get_col_id(display);
        QD_column* c = column(id);
        entry.columns.push_back(config::Column{c ? c->Id : std::to_string(id), savedWidth(id), getColHidden(id)});
    }
}

// Inserts each absent column at the index of its id: with a, b, c in the grid and a, c saved, b
// has id 1 and goes between them.
void QD_column_grid::addMissingColumns(config::Grid& entry)
{
    for (int id = 0; id < FColumns->Count(); ++id) {
        QD_column* c = FColumns->Items(id);
        if (entry.find_column(c->Id))
            continue;
        config::Column added{c->Id, c->Width, c->Hidden};
        if (id >= static_cast<int>(entry.columns.size()))
            entry.columns.push_back(added);
        else
            entry.columns.insert(entry.columns.begin() + id, added);
    }
}

void QD_column_grid::SetColumnsFromGridData(config::Grid& entry)
{
    bool valid = ViewValid();
    setValidData(false);
    // Editors are kept by display column, so they are set aside before the columns move and
    // restored once the order is final.
    std::vector<TWinControl*> editors;
    saveColEditors(editors);
    SetAlignColNumber(-1);
    if (FColumns->Count() != static_cast<int>(entry.columns.size()))
        addMissingColumns(entry);
    const std::string alignText = std::to_string(FInit.alignColId);
    std::size_t k = 0;
    // k is both the entry's index and the display position it claims, so an unknown column is
    // erased without advancing k.
    while (k < entry.columns.size()) {
        config::Column& saved = entry.columns[k];
        int id = getColumnIdFromString(std::wstring(saved.id.begin(), saved.id.end()));
        if (id < 0) {
            entry.columns.erase(entry.columns.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // Entries naming a column twice must not reach beyond the grid.
        if (static_cast<int>(k) >= ColCount())
            break;
        int from = get_col_nr(id);
        int to = static_cast<int>(k);
        // Swaps the wanted column into place: ids shown as 0, 1, 2 with 2, 0, 1 saved become 2, 1,
        // 0 at k = 0 and 2, 0, 1 at k = 1. Both maps change together, and both widths are read
        // before either is set.
        if (from != to) {
            int other = FDisplayToId[static_cast<std::size_t>(to)];
            FDisplayToId[static_cast<std::size_t>(to)] = id;
            FDisplayToId[static_cast<std::size_t>(from)] = other;
            FIdToDisplay[static_cast<std::size_t>(id)] = to;
            FIdToDisplay[static_cast<std::size_t>(other)] = from;
            int wa = ColWidths(from), wb = ColWidths(to);
            setPlatformWidth(to, wa);
            setPlatformWidth(from, wb);
        }
        if (!(entry.alignColumn && saved.id == alignText)) {
            set_width(id, saved.width);
            setColHidden(id, saved.hidden);
        }
        ++k;
    }
    // The align column is looked up only now, because the swaps above may have changed its display
    // number.
    SetAlignColNumber(entry.alignColumn ? get_col_nr(FInit.alignColId) : -1);
    SetOneLineList(entry.oneLineList);
    restoreColEditors(editors);
    if (valid)
        UpdateView();
}
