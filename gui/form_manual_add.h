// The manual attribution dialog: lists the rows of the imported database;
// the row the user confirms is attributed to the given objects and written
// to the host as their "Lumora" property sets.
#pragma once

#include "windows/qd_window.h"
#include "qd/grids/tree_grid.h"

#include <cstdint>
#include <vector>

class QD_Panel;
class TButton;
struct DataSheet;

class TFormManualAdd : public vcl_qd::Dialog {
public:
    // Reaches the plugin object through the window layer's services; the
    // database must outlive the dialog.
    explicit TFormManualAdd(DataSheet& database);

    // Shows the rows modally; on OK with a row chosen, attributes that row to
    // every object (with the host's progress bar above 2000 objects, whose
    // cancel keeps what was done) and tells the host the project changed.
    // False when the user cancelled or chose no row.
    bool execute(const std::vector<std::uint64_t>& ids);

    QD_tree_grid* gridManualAdd = nullptr;
    QD_Panel* panelBottom = nullptr;
    QD_Panel* panelButtons = nullptr;
    QD_Panel* panelLine = nullptr;
    TButton* buttonOk = nullptr;
    TButton* buttonCancel = nullptr;

    // Above this many objects the attribution shows the progress bar.
    static constexpr std::size_t ObjectsWithoutProgress = 2000;

private:
    void fillGrid();
    void gridManualAddCellData(TObject* sender, GridCellData& cell);
    void gridManualAddDblClick(TObject* sender);
    void OnSelectCell(TObject* sender, int column, int row, bool& canSelect);
    void attribute(const std::vector<std::uint64_t>& ids, std::size_t rowIndex);

    DataSheet& database;
    int rowsShown = 0;
    bool selectingRow = false;
};
