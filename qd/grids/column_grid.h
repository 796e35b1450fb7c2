// The editors grid with a column model: every column has a stable id (its
// index in Columns) and a display position; columns can be reordered,
// hidden and shown, widths are kept by id, and the grid is set up in one
// call from a static description of its columns.
#pragma once

#include "qd/grids/editors_grid.h"

#include "platform/vcl/classes.h"
#include "qd/grids/grid_menu.h"

#include <string>
#include <vector>

class QD_grids_config;
namespace config {
struct Grid;
}
class QD_save_dialog;
class TStringList;
namespace xlsw {
class Document;
}
namespace QD {
class GridAccessible;
}

// The set-up record of a grid (kept by the owner as static data).
struct INIT_GRID {
    int colCount;
    int rowCount;
    int alignColId; // -1 none, -2 fill mode, else the stretching column's id
    int fixedCols;
    int fixedRows;
    char gridId[128];
    int treeColId;
    int widen; // nonzero: every column but the first is 21 px wider by default
};

// The set-up record of one column.
struct GRID_COLUMN {
    const char* Id;
    const wchar_t* Caption;
    const wchar_t* Mask;
    int Width;
    bool Hidden;
};

class QD_column : public TCollectionItem {
public:
    explicit QD_column(TCollection* collection) : TCollectionItem(collection) {}

    std::string Id;
    std::wstring Caption;
    std::wstring Mask;
    int Width = 0;
    bool Hidden = false;
    bool Disabled = false;
    bool Hint = false;
    bool Align = false;
    int Tag = 0;
    TWinControl* Editor = nullptr;

    bool Visible() const { return FVisible; }
    // False hides the column in its grid too.
    void SetVisible(bool value);
    std::wstring GetDisplayName() const override;
    void Assign(TPersistent* source) override;

private:
    bool FVisible = true;
};

class QD_columns : public TCollection {
public:
    explicit QD_columns(TComponent* grid) : TCollection(CollectionItemClass<QD_column>()), FGrid(grid) {}
    QD_column* Items(int index) const { return static_cast<QD_column*>(TCollection::Items(index)); }
    QD_column* Add() { return static_cast<QD_column*>(TCollection::Add()); }
    TPersistent* GetOwner() override { return FGrid; }
    TComponent* Grid() const { return FGrid; }

private:
    TComponent* FGrid;
};

using TCanDragDrop = std::function<void(TObject* Sender, int From, int To, const TPoint& Point, bool& Can)>;
using TGetEditorEvent = std::function<void(TObject* sender, int colId, int row, TWinControl*& editor)>;
// The owner fills the lines or the workbook of an export instead of the grid.
using TExportCsvEvent = std::function<void(TObject* sender, TStringList* list)>;
using TExportXlsEvent = std::function<void(TObject* sender, xlsw::Document& xls)>;

class QD_column_grid : public QD_editors_grid {
public:
    explicit QD_column_grid(TComponent* owner);
    ~QD_column_grid() override;

    // Class-wide settings, set once by the application before grids exist.
    static QD_save_dialog* SaveDialog;
    static TCustomImageList* Images;
    static bool EnableExport;
    static bool EnableAccessibility;
    static bool EnableColumnLocalization;
    static QD_grids_config* GridsConfig;
    static std::wstring IniFilename;
    static HGDIOBJ m_pin_icon;

    TCanDragDrop OnCanDragRow;
    TCanDragDrop OnCanDropRow;
    TNotifyEvent OnOneLineListChanged;
    TNotifyEvent OnBeforePopupGridMenu;
    TNotifyEvent OnColumnDialogClose;
    TGetEditorEvent OnGetEditor;
    TExportCsvEvent OnExportCsv;
    TExportXlsEvent OnExportXls;

    // Set-up ------------------------------------------------------------------
    void init_grid(const INIT_GRID* init, const GRID_COLUMN* columns);
    void init_grid(const INIT_GRID* init, bool noUpdate);
    bool initialised() const { return FInitialised; }
    const INIT_GRID& initData() const { return FInit; }
    void initColumnMechanism(int count);
    void set_to_default();

    QD_columns* Columns() const { return FColumns; }
    void setColumns(QD_columns* columns) { FColumns->Assign(columns); }
    QD_column* column(int id) const;
    const std::wstring& Id() const { return FId; }
    void SetId(const std::wstring& id) { FId = id; }
    const std::wstring& DocumentName() const { return FDocumentName; }
    void SetDocumentName(const std::wstring& name) { FDocumentName = name; }
    const std::wstring& exportFolder() const { return FExportFolder; }
    int ButtonWidth() const { return FButtonWidth; }
    void setButtonWidth(int value);
    bool ShowButtonAndMenu() const { return FShowButtonAndMenu; }
    void setShowButtonAndMenu(bool value);

    // Ids and display indices ------------------------------------------------
    int get_col_id(int display) const;
    int get_col_nr(int id) const;
    int getCurrentColId() const { return get_col_id(Col()); }
    void setCurrentColId(int id);
    static int get_visible_col_nr(const QD_column_grid* grid, int n);
    int getColumnIdFromString(const std::wstring& text) const;
    int getColCount() const { return ColCount(); }
    void setColCount(int count);

    // Widths and visibility -----------------------------------------------------
    int getColWidths(int display) const { return ColWidths(display); }
    void setColWidths(int display, int width);
    void set_width(int id, int width);
    int savedWidth(int id) const;
    bool getColHidden(int id) const;
    void setColHidden(int id, bool hide);
    bool getRowHidden(int row) const { return RowHeights(row) == -1; }
    void setRowHidden(int row, bool hide);
    void ColDisable(int id, bool hide);
    void ColEnable(int id, bool hide);
    void AdjustAllColSizes(int margin);
    int FindColWidth(const std::wstring& mask, const std::wstring& caption, int extra);
    void recalcAlignColSize(int width) override;

    int FixedColsSetting() const { return FFixedCols; }
    void setFixedCols(int n);
    int getAlignColId() const { return get_col_id(AlignColNumber()); }
    void setAlignColId(int id);
    bool getAlignColFixed() const;
    void setAlignColFixed(bool value);
    int getSortColId() const { return get_col_id(SortColNumber()); }
    void setSortColId(int id) { SetSortColNumber(get_col_nr(id)); }

    // Columns by position ------------------------------------------------------------
    int GetFirstVisibleCol(int id) const;
    int GetLastVisibleCol(int id) const;
    int GetFirstVisibleColId() const { return get_col_id(GetFirstVisibleCol(-1)); }
    int GetLastVisibleColId() const { return get_col_id(GetLastVisibleCol(-1)); }
    TRect RectBefore(int id, int row, bool fromZero) const;
    TRect RectAfter(int id, int row) const;

    // Reordering ---------------------------------------------------------------------
    void ExchangeColumns(int a, int b, bool moveWidths);

    // Editors by id ---------------------------------------------------------------------
    TWinControl* getColEditors(int id) const { return QD_editors_grid::getColEditors(get_col_nr(id)); }
    void setColEditors(int id, TWinControl* control) { QD_editors_grid::setColEditors(get_col_nr(id), control); }
    void saveColEditors(std::vector<TWinControl*>& list) const;
    void restoreColEditors(const std::vector<TWinControl*>& list);
    TWinControl* getEditorForCell(int ACol, int ARow) override;

    // Header menu -------------------------------------------------------------------------
    bool getMenuColsVisible() const { return qd_menu_item_visible(FMenuItems[0]); }
    void setMenuColsVisible(bool value) { qd_set_menu_item_visible(FMenuItems[0], value); }
    bool getIsMenuButtonDown() const { return FMenuButtonDown; }
    bool pointInMenuButtonRect(int x, int y) const;
    void popupGridMenu();
    void menuItemClick(TObject* sender);
    void switchOneLineList();
    TPopupMenu* gridMenu() const { return FMenu; }
    TMenuItem* menuItem(int position) const { return FMenuItems[position]; }

    // The column chooser (the header menu's first item), modal.
    void executeColumnDialog();

    // Export (the header menu's second item): asks for a file with the
    // save dialog and writes CSV or a workbook. The writers report a failed
    // write with the library's message box and answer false; every write
    // replaces the file whole or leaves it untouched.
    void ExportGridToFile();
    bool ExportToCsv(const std::wstring& fileName);
    void exportCsvContent(TStringList* list);
    bool ExportToXls(const std::wstring& fileName);
    bool trySaveXls(xlsw::Document& xls, const std::wstring& fileName);

    // Saved layouts ------------------------------------------------------------------------
    void ReadColumnsFromConfig();
    void WriteColumnsToConfig();
    void SetColumnsToGridData(config::Grid& entry);
    void SetColumnsFromGridData(config::Grid& entry);
    void addMissingColumns(config::Grid& entry);

    // Names -------------------------------------------------------------------------------
    void SetDocumentNameFromFileName(const std::wstring& path);
    std::wstring getGridTitle() const;

    // The accessible object, made on the first request of a client.
    QD::GridAccessible* accessible() const { return FAccessible; }
    void WndProc(TMessage& message) override;

protected:
    void CreateHandle() override;
    void DestroyHandle() override;
    bool initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect) override;
    bool invokeOnSelectCellEvents(int column, int row) override;
    bool SelectCell(int ACol, int ARow) override;
    void handleArrowsChangeRow(WORD& key) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void finishCellDrawing() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool BeginRowDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    bool EndRowDrag(int& Origin, int& Destination, const TPoint& MousePt) override;

private:
    void setInitGridDataToGrid();
    void setDefaultColumnSettings();
    void assignEditorsFromColumns();
    // The platform width, with the platform's refusals ignored.
    void setPlatformWidth(int display, int width);
    bool displayHidden(int display) const { return ColWidths(display) == -1; }

    bool FInitialised = false;
    bool FSharing = false;
    bool FMenuButtonDown = false;
    bool FShowButtonAndMenu = true;
    int FButtonWidth = 15;
    int FFixedCols = 0;
    std::wstring FId;
    std::wstring FDocumentName;
    std::wstring FExportFolder;
    std::vector<int> FDisplayToId;
    std::vector<int> FIdToDisplay;
    std::vector<int> FSavedWidths;
    QD_columns* FColumns = nullptr;
    INIT_GRID FInit{};
    TPopupMenu* FMenu = nullptr;
    TMenuItem* FMenuItems[4] = {};
    int FMouseDownY = 0;
    int FMouseDownRow = -1;
    int FMouseDownCol = -1;
    QD::GridAccessible* FAccessible = nullptr;
};
