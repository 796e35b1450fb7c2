// The gradient editor: the modal dialog in which the user edits the colour
// scale of one report column (type and points with colour, number and
// text) on a working copy, fills it from the column's values in the model,
// recolours it from presets or random colours, sorts it, and colours the
// model with it before committing.
#pragma once

#include "model/predicate_gradient.h"
#include "windows/qd_window.h"

#include <memory>
#include <vector>

class QD_Panel;
class QD_custom_button;
class QD_tree_grid;
class QD_number_edit;
class QD_line_edit;
class TButton;
class TComboBox;
class TLabel;
class TPaintBox;
class TPopupMenu;
class TMenuItem;
class TActionManager;
class TAction;
class TCustomImageList;
struct GridCellData;
struct GridEditorCell;

namespace exporter {
class Column;
}
namespace objects {
struct Values;
}
namespace predicate {
class Selector;
}

class TformGradient : public vcl_qd::Dialog {
public:
    // Edits the column's gradient: true (and the column takes the edited
    // gradient) when the user confirmed with OK; false leaves it untouched.
    static bool Edit(exporter::Column& column, objects::Values& values, const predicate::Selector& selector);

    // The dialog over a working copy (owned by the caller) for a column of
    // the type, with the column's values and the report's selector.
    TformGradient(predicate::Gradient& gradient, int columnType, const predicate::Selector& selector,
                  objects::Values& values);
    ~TformGradient() override;

    void loadGradient();
    void refreshRows();
    void setValueEditor();
    void setupGrid();
    void initFromModel();
    void fillFromNumbers();
    void fillFromTexts();
    void buildPresets();

    // Event handlers.
    void gridOnCellData(TObject* sender, GridCellData& cell);
    void gridOnCellFinish(TObject* sender, TCanvas* canvas, TRect rect, GridCellData& cell);
    void gridOnCustomEditor(TObject* sender, GridEditorCell& cell);
    void gradientBoxOnPaint(TObject* sender);
    void comboTypeOnClick(TObject* sender);
    void editOnEnter(TObject* sender);
    void editNumberOnExit(TObject* sender, bool& allow);
    void editTextOnExit(TObject* sender, bool& allow);
    void itemRandomOnClick(TObject* sender);
    void menuItemOnClick(TObject* sender);
    void menuItemOnDrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected);
    void menuItemOnMeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void actionInsertOnClick(TObject* sender);
    void actionRemoveOnClick(TObject* sender);
    void actionRemoveOnUpdate(TObject* sender);
    void actionMoveUpOnClick(TObject* sender);
    void actionMoveDownOnClick(TObject* sender);
    void actionUpdateFromModelOnClick(TObject* sender);
    void actionUpdateColorsOnExecute(TObject* sender);
    void actionSortOnExecute(TObject* sender);
    void actionClearOnExecute(TObject* sender);

    // The controls, for the design and for tests that drive the dialog.
    TComboBox* comboType = nullptr;
    QD_tree_grid* grid = nullptr;
    TPaintBox* gradientBox = nullptr;
    QD_number_edit* editNumber = nullptr;
    QD_line_edit* editText = nullptr;
    TButton* buttonOk = nullptr;
    TButton* buttonCancel = nullptr;
    QD_custom_button* buttonGradientMenu = nullptr;
    QD_custom_button* buttonUpdateColors = nullptr;
    TPopupMenu* popupGradient = nullptr;
    TMenuItem* itemRandom = nullptr;
    TMenuItem* itemRandomPastel = nullptr;
    TActionManager* actionManager = nullptr;
    TAction* actionInsert = nullptr;
    TAction* actionRemove = nullptr;
    TAction* actionMoveUp = nullptr;
    TAction* actionMoveDown = nullptr;
    TAction* actionUpdateFromModel = nullptr;
    TAction* actionUpdateColors = nullptr;
    TAction* actionSort = nullptr;
    TAction* actionClear = nullptr;

    const std::vector<predicate::Gradient>& Presets() const { return presets; }

private:
    void buildForm();
    void buildActions();
    void buildImages();
    // The point a display row shows, or none (header, add row).
    predicate::Point* pointOfRow(int row);
    // Appends points until the row's point exists; answers it.
    predicate::Point& ensurePoint(int row);
    // Spreads the inner values, but never while an end value is unset.
    void spreadValues(bool force);
    void repaintBar();
    bool editorFocused() const;
    // Enables the editing commands for a grid row as the current one.
    void updateActions(int row);

    predicate::Gradient& gradient;
    int columnType;
    objects::Values& values;
    const predicate::Selector& selector;
    std::vector<predicate::Gradient> presets;

    QD_Panel* panelColorType = nullptr;
    TLabel* labelGradientType = nullptr;
    QD_Panel* panelTopLine = nullptr;
    QD_Panel* panelGradient = nullptr;
    QD_Panel* panelButtons = nullptr;
    QD_Panel* panelLine = nullptr;
    QD_Panel* panelBottom = nullptr;
    TCustomImageList* images = nullptr;
};
