// The Columns page of the report dialog: one grid row per report column
// (kind, title, source, grouping, summary, distinct, colours, unit), the
// add row below them, the object scope as three radio buttons, and the
// commands that add, replace, remove and move columns, convert units, edit
// a column's colours and colour the model by them. Every change goes
// straight into the plugin's report definition and marks it changed.
#pragma once

#include "windows/frame.h"

#include <cstdint>
#include <vector>

class TAction;
class TActionManager;
class TCustomImageList;
class TMenuItem;
class TPopupMenu;
class TRadioButton;
class QD_Panel;
class QD_combo;
class QD_custom_button;
class QD_tree_grid;
struct GridCellData;
struct GridEditorCell;
namespace exporter {
class Column;
class Exporter;
struct Property;
}
namespace predicate {
class Selector;
}

namespace gui {

class TformColumns : public vcl::Frame {
public:
    TformColumns();
    ~TformColumns() override;

    // Radios from the selector's mode, the grouping count, the grid rows.
    void reload();
    // Row count from the column list, marks cleared, view updated.
    void refreshRows();
    // The column shown in a grid row (-1: the current row); none for the
    // header and the add row.
    exporter::Column* columnAt(int row);
    // Whether what the column shows exists in the loaded model.
    bool isColumnAvailable(const exporter::Column& column);
    void updateButtons(int row);
    // The report's selector, whose mode the radios show and change.
    void setSelector(predicate::Selector* value) { selector = value; }
    int GroupingCount() const { return groupingCount; }

    // Commands (the dialog forwards its shortcuts to the first four).
    void actionAddOnExecute(TObject* sender);
    void actionRemoveOnExecute(TObject* sender);
    void actionMoveUpOnExecute(TObject* sender);
    void actionMoveDownOnExecute(TObject* sender);
    void actionUpdateColorsOnExecute(TObject* sender);
    void actionRestoreDefaultColorsOnExecute(TObject* sender);
    void actionRemoveUnavailableOnExecute(TObject* sender);

    // Controls.
    QD_Panel* panelRadioSelector = nullptr;
    TRadioButton* radioAll = nullptr;
    TRadioButton* radioActive = nullptr;
    TRadioButton* radioSelected = nullptr;
    QD_Panel* panelTop = nullptr;
    QD_custom_button* buttonAdd = nullptr;
    QD_custom_button* buttonRemove = nullptr;
    QD_custom_button* separator1 = nullptr;
    QD_custom_button* buttonMoveUp = nullptr;
    QD_custom_button* buttonMoveDown = nullptr;
    QD_custom_button* separator2 = nullptr;
    QD_custom_button* buttonUpdateColors = nullptr;
    QD_tree_grid* grid = nullptr;
    QD_combo* comboUnit = nullptr;
    TCustomImageList* images = nullptr;
    TPopupMenu* popup = nullptr;
    TMenuItem* itemAdd = nullptr;
    TMenuItem* itemRemove = nullptr;
    TMenuItem* itemMoveUp = nullptr;
    TMenuItem* itemMoveDown = nullptr;
    TMenuItem* itemUpdateColors = nullptr;
    TPopupMenu* popupRemove = nullptr;
    TPopupMenu* popupUpdateColors = nullptr;
    TActionManager* actionManager = nullptr;
    TAction* actionAdd = nullptr;
    TAction* actionRemove = nullptr;
    TAction* actionMoveUp = nullptr;
    TAction* actionMoveDown = nullptr;
    TAction* actionUpdateColors = nullptr;
    TAction* actionRestoreDefaultColors = nullptr;
    TAction* actionRemoveUnavailable = nullptr;

private:
    void buildControls();
    void buildActions();
    void buildMenus();
    void setupGrid();
    void recountGrouping();
    void markChanged();
    void markEditable(GridCellData& cell);
    void editColumn(exporter::Column* column, int index, int colId);
    void fillUnitList(const std::string& unit);

    void gridOnCellData(GridCellData& cell);
    void gridOnCellFinish(TCanvas* canvas, const TRect& rect, GridCellData& cell);
    void gridOnCustomEditor(GridEditorCell& cell);
    void gridOnCheckboxClick(const GridCellData& cell);
    void gridOnSelectCell(int column, int row, bool& canSelect);
    void gridOnCheckChanged();
    void gridOnBeforeMouseDown();
    void comboUnitOnEnter();
    void comboUnitOnExit();
    void radioOnClick();

    exporter::Exporter* definition = nullptr;
    int groupingCount = 0;
    predicate::Selector* selector = nullptr;
};

// A column made from a chooser's property; a column taking a property
// keeps its grouping, summary, distinct and gradient.
exporter::Column* NewColumnFrom(const exporter::Property& property);
void TakeProperty(exporter::Column& column, const exporter::Property& property);
// The objects a selector mode names: the model's, the host's active,
// selected or visible ones, or those that pass the selector's rules.
std::vector<std::uint64_t> ScopeObjects(const predicate::Selector& selector);

} // namespace gui
