/*
 * Runs a modal dialog that lists database rows in a grid and gives the confirmed row to a set of
 * model objects. execute drives the work: it fills the grid, waits for the modal result, turns the
 * current grid row back into a database index and passes that to attribute, which goes through the
 * data map object by object. Cell texts are read from the database when the grid calls
 * gridManualAddCellData. fillGrid has to run before the dialog is shown, because it sets the row
 * count and the limit that the cell callback checks.
 */
#include "gui/form_manual_add.h"

#include "gui/form_parts.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "data/data_sheet.h"
#include "data/lumora_data_tab.h"
#include "data/lumora_map.h"
#include "windows/plugin_services.h"
#include "qd/panel.h"

#include <algorithm>

namespace {

const INIT_GRID kManualAddGrid = {14, 2, -2, 1, 1, "GridManualAdd", 1, 0};

// The entries stand in the order of ManualAddColumn, whose values serve as column ids, so a new
// column goes into both at the same place.
const GRID_COLUMN kManualAddColumns[14] = {
    {"None", L"", nullptr, 15, false},
    {"ElementIFC", L"column.ElementIFC", L"88888888888888888", 0, false},
    {"ClassLumora", L"column.ClassLumora", L"88888888888888888", 0, false},
    {"BCCA", L"column.BCCA", L"88888888888", 0, false},
    {"UniclassCode", L"column.UniclassCode", L"888888888888888", 0, false},
    {"UnitOfRef", L"column.UnitOfRef", nullptr, 90, false},
    {"Description", L"column.Description", nullptr, 250, false},
    {"CO2", L"column.CO2", nullptr, 120, false},
    {"H2O", L"column.H2O", nullptr, 120, false},
    {"Energy", L"column.Energy", nullptr, 120, false},
    {"Budget", L"column.Budget", nullptr, 80, false},
    {"UserDefinied1", L"column.UserDefinied1", nullptr, 120, false},
    {"UserDefinied2", L"column.UserDefinied2", nullptr, 120, false},
    {"UserDefinied3", L"column.UserDefinied3", nullptr, 120, false},
};

// Runs from 0 for NoneColumn to 13 for User3Column, one id for each of the 14 entries above.
// HeaderColor and the cell callback switch on these ids.
enum ManualAddColumn {
    NoneColumn, ElementColumn, ClassColumn, BccaColumn, UniclassColumn, UnitColumn, DescriptionColumn,
    Co2Column, H2oColumn, EnergyColumn, BudgetColumn, User1Column, User2Column, User3Column
};

// Header fills of the column groups (0x00BBGGRR); the others keep the
// grid's header colour.
TColor HeaderColor(int colId)
{
    switch (colId) {
    case ElementColumn:
    case ClassColumn: return static_cast<TColor>(0x00A5FF);   // #FFA500
    case BccaColumn:
    case UniclassColumn: return static_cast<TColor>(0x808080); // #808080
    case UnitColumn:
    case DescriptionColumn: return static_cast<TColor>(0xFFFF00); // #00FFFF
    case Co2Column:
    case H2oColumn:
    case EnergyColumn: return static_cast<TColor>(0x008000); // #008000
    case BudgetColumn: return static_cast<TColor>(0x00FFFF); // #FFFF00
    // NoneColumn and the three user columns end up here.
    default: return gridColorUnset;
    }
}

constexpr TColor kSilver = static_cast<TColor>(0xC0C0C0);

// A free function because it is called in the constructor's initialiser list, before the base
// class exists. Without services it yields null, which goes on to the Dialog base.
cpp::PluginBase* ServicesBase()
{
    vcl_qd::PluginServices* services = vcl_qd::Services();
    return services ? &services->Base() : nullptr;
}

// The parent is also the owner, so the button is freed with it. The modal result closes the form
// on a click, which is why no click handler is set.
TButton* MakeButton(TWinControl* parent, const wchar_t* name, int left, TModalResult result)
{
    auto* button = new TButton(parent);
    button->SetName(name);
    button->SetParent(parent);
    button->SetBounds(left, 6, 75, 25);
    button->SetModalResult(result);
    return button;
}

} // namespace

// Builds the controls only; columns and rows follow in fillGrid. The database is kept as a
// reference and read again at each execute.
TFormManualAdd::TFormManualAdd(DataSheet& database_) : vcl_qd::Dialog(ServicesBase(), nullptr), database(database_)
{
    SetName(L"FormManualAdd");
    SetCaption(L"text.ManualAttribution");
    SetClientSize(700, 361);
    SetPosition(poScreenCenter);
    Font()->SetName(L"Tahoma");
    Font()->SetSize(8);

    panelBottom = gui::MakePanel(this, alBottom, 37, 2);
    panelBottom->SetName(L"panelBottom");
    panelButtons = gui::MakePanel(panelBottom, alRight, 185, -1);
    panelButtons->SetName(L"panelButtons");
    // The offsets fit the 185-pixel panel: 14 + 75 = 89 leaves 7 pixels before the second button
    // at 96, and 96 + 75 = 171 leaves 14 at the right, the same as the left margin.
    buttonOk = MakeButton(panelButtons, L"buttonOk", 14, mrOk);
    buttonOk->SetDefault(true);
    buttonCancel = MakeButton(panelButtons, L"buttonCancel", 96, mrCancel);
    buttonCancel->SetCancel(true);
    buttonOk->SetCaption(Plugin()->LocalizedText("text.OK"));
    buttonCancel->SetCaption(Plugin()->LocalizedText("text.Cancel"));
    panelLine = gui::MakeLine(this, alBottom);
    panelLine->SetName(L"panelLine");

    gridManualAdd = new QD_tree_grid(this);
    gridManualAdd->SetName(L"gridManualAdd");
    gridManualAdd->SetParent(this);
    gridManualAdd->SetAlign(alClient);
    gridManualAdd->SetShowBorder(false);
    gridManualAdd->SetDefaultDrawing(false);
    gridManualAdd->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                              goRowSelect);
    gridManualAdd->setUseChecks(false);
    gridManualAdd->SetAlignColMinWidth(170);
    // The handlers capture this, which holds because the dialog owns the grid and so lives longer.
    gridManualAdd->OnDblClick = [this](TObject* sender) { gridManualAddDblClick(sender); };
    gridManualAdd->OnSelectCell = [this](TObject* sender, int column, int row, bool& canSelect) {
        OnSelectCell(sender, column, row, canSelect);
    };
    gridManualAdd->UpdateView();
}

// Called at the start of each execute, so the grid follows the database as it is at that moment.
void TFormManualAdd::fillGrid()
{
    gridManualAdd->init_grid(&kManualAddGrid, kManualAddColumns, nullptr, false);
    if (QD_column* description = gridManualAdd->column(DescriptionColumn))
        description->Align = true;
    gridManualAdd->setShowButtonAndMenu(false);
    // Remembers the size the grid was set up for. The cell callback tests an index against this
    // and against the current size, so a database that shrinks meanwhile shows "No data" instead
    // of being read past its end.
    rowsShown = static_cast<int>(database.rows.size());
    // A grid keeps one row below its fixed row: without database rows it
    // reads "No data".
    gridManualAdd->SetRowCount(std::max(rowsShown, 1) + gridManualAdd->FixedRows());
    // Attached after rowsShown and the row count are set, so that a call for a cell finds both in
    // place.
    gridManualAdd->OnCellData = [this](TObject* sender, GridCellData& cell) { gridManualAddCellData(sender, cell); };
    gridManualAdd->UpdateView();
}

bool TFormManualAdd::execute(const std::vector<std::uint64_t>& ids)
{
    fillGrid();
    if (ShowModal() != mrOk)
        return false;
    const int row = gridManualAdd->Row();
    // A current row within the header is no choice and ends the call without changes.
    if (row < gridManualAdd->FixedRows())
        return false;
    // With one fixed row, grid row 3 is database row 2. In an empty database the "No data" line
    // gives index 0, which the size test below rejects, so OK changes nothing there.
    const std::size_t index = static_cast<std::size_t>(row - gridManualAdd->FixedRows());
    if (index >= database.rows.size())
        return false;
    attribute(ids, index);
    // attribute returns nothing, so a run the user broke off also gets here: the objects done by
    // then have changed and need saving.
    need_save_tkf(PluginId(), 1);
    return true;
}

// rowIndex must be below the number of database rows. execute has checked that, and the subscript
// below does not check again.
void TFormManualAdd::attribute(const std::vector<std::uint64_t>& ids, std::size_t rowIndex)
{
    vcl_qd::PluginServices* services = vcl_qd::Services();
    if (!services || ids.empty())
        return;
    LumoraMap& map = services->DataMap();
    // A copy: writing properties may run host events that change the database.
    const DataRow row = database.rows[rowIndex];
    const std::int32_t id = PluginId();
    // Strictly above the limit: 2000 objects run without the bar, 2001 with it.
    const bool progress = ids.size() > ObjectsWithoutProgress;
    const wchar_t* caption = Plugin()->HostText("txt_assigning_data_to_objects");
    if (progress)
        show_progress_bar(id, 1, 0, caption);
    // The early return for an empty list keeps this from dividing by zero. For 4000 objects the
    // step is 0.025, so the whole percentage rises about once in 40 objects.
    const double step = 100.0 / static_cast<double>(ids.size());
    double position = 0.0;
    int last = 0;
    for (std::uint64_t object : ids) {
        // WriteProperties is given only the object id, so the row has to be in the map before it
        // is called.
        map.Assign(object, row);
        map.WriteProperties(object);
        // The share of objects done before this one: 100 is never reported.
        const int percent = static_cast<int>(position);
        // Calls the host only when the whole percentage has risen, which keeps long runs to at
        // most 99 updates.
        if (percent > last) {
            last = percent;
            if (progress && update_progress_bar(id, percent, nullptr, 100, 0) == 0)
                break;
        }
        position += step;
    }
    // Also reached after the break, so a cancelled run takes its bar down too.
    if (progress)
        show_progress_bar(id, 0, 0, caption);
}

// Sorts a cell into one of three cases: header, "No data" line or database row. The first two
// return early, so the switch below can rely on a valid index.
void TFormManualAdd::gridManualAddCellData(TObject*, GridCellData& cell)
{
    const int fixedRows = gridManualAdd->FixedRows();
    if (cell.row < fixedRows) {
        cell.set_state(gcsBold);
        cell.fontSize = 9;
        cell.backColor = HeaderColor(cell.colId);
        return;
    }
    const int index = cell.row - fixedRows;
    if (index < 0 || index >= rowsShown || index >= static_cast<int>(database.rows.size())) {
        cell.backColor = kSilver;
        cell.set_whole_row_text(Plugin()->LocalizedText("text.NoData"));
        return;
    }
    const DataRow& row = database.rows[static_cast<std::size_t>(index)];
    // A row may hold fewer than three user values; a missing one shows as an empty cell. The
    // result is a copy because the empty fallback is a temporary.
    auto user = [&row](std::size_t n) { return n < row.userDefined.size() ? row.userDefined[n] : std::wstring(); };
    switch (cell.colId) {
    case NoneColumn: cell.cellType = gctFixed; break;
    case ElementColumn: cell.text = row.elementIFC; cell.set_text_format(DT_CENTER); break;
    case ClassColumn: cell.text = row.classLumora; cell.set_text_format(DT_CENTER); break;
    case BccaColumn: cell.text = row.BCCA; break;
    case UniclassColumn: cell.text = row.uniclass; break;
    case UnitColumn: cell.text = QuantityUnitText(row.unitOfRef); break;
    case DescriptionColumn: cell.text = row.description; break;
    case Co2Column: cell.text = FloatToStr(row.CO2ref); cell.set_text_format(DT_RIGHT); break;
    case H2oColumn: cell.text = FloatToStr(row.H2Oref); cell.set_text_format(DT_RIGHT); break;
    case EnergyColumn: cell.text = FloatToStr(row.energyRef); cell.set_text_format(DT_RIGHT); break;
    case BudgetColumn: cell.text = FloatToStr(row.budgetRef); cell.set_text_format(DT_RIGHT); break;
    case User1Column: cell.text = user(0); cell.set_text_format(DT_RIGHT); break;
    case User2Column: cell.text = user(1); cell.set_text_format(DT_RIGHT); break;
    case User3Column: cell.text = user(2); cell.set_text_format(DT_RIGHT); break;
    default: break;
    }
}

// Widens the selection of a single cell to its whole row.
void TFormManualAdd::OnSelectCell(TObject*, int, int row, bool&)
{
    // Setting the selection moves the current cell, which selects a cell
    // again: the inner selection changes nothing more.
    if (selectingRow)
        return;
    selectingRow = true;
    gridManualAdd->SetOptions(gridManualAdd->Options() | goRowSelect);
    // Left, top, right and bottom: top and bottom are the same row, and the columns run from 0 to
    // the last.
    gridManualAdd->SetSelection(TGridRect{0, row, gridManualAdd->ColCount() - 1, row});
    selectingRow = false;
}

void TFormManualAdd::gridManualAddDblClick(TObject*)
{
    // Ends ShowModal as the OK button does, so execute goes on with the current row and its range
    // checks.
    SetModalResult(mrOk);
}
