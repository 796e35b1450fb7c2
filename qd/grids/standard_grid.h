// The base of the owner-data grid family: a string grid that stores no cell
// contents. Every cell that is painted, measured, clicked or read is prepared
// in one reusable record and completed by the owner's OnCellData; fonts and
// colours come from a table of text elements.
#pragma once

#include "qd/colors.h"
#include "qd/grids/grid_cell_data.h"

#include "platform/vcl/imglist.h"


#include <climits>
#include <functional>
#include <vector>

enum SORT_COL_TYPE { sctUp = 0, sctDown = 1, sctCount = 2 };
enum TChecksOption { ucDrawCheck, ucDrawSelected };
using TChecksOptions = EnumSet<TChecksOption>;

using TCellDataEvent = std::function<void(TObject* sender, GridCellData& cell)>;
using TCellDrawBackgroundEvent =
    std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, GridCellData& cell, bool& defaultDrawing)>;
using TCellTextRectEvent = std::function<void(TObject* sender, TRect& rect, GridCellData& cell)>;
using TCellFinishEvent = std::function<void(TObject* sender, TCanvas* canvas, TRect rect, GridCellData& cell)>;
using TDrawCellSetRowHeightEvent = std::function<void(TObject* sender, int row, int& height)>;
using TOnMouseEnter = std::function<void(TObject* sender)>;
using TChecksChangedEvent = std::function<void(TObject* sender, TRange range)>;
using TChecksRowChangedEvent = std::function<void(TObject* sender, int row, bool oldState)>;
using TTopIndexChanged = std::function<void(TObject* sender, int column, int row)>;
using TCheckboxClickEvent = std::function<void(TObject* sender, const GridCellData& cell)>;
using TCheckboxDrawEvent = std::function<void(TObject* sender, TCanvas* canvas, int x, int y,
                                              const GridCellData& cell, bool& defaultDrawing)>;
using TLinkClickEvent = std::function<void(TObject* sender, const GridCellData& cell, const std::wstring& link)>;
using TSelectCellExEvent = std::function<void(TObject* sender, GridSelectCell& select)>;
using TCustomEditorEvent = std::function<void(TObject* sender, GridEditorCell& cell)>;

// The two sort arrow pictures, made on first use.
struct SortArrows {
    TBitmap* up = nullptr;
    TBitmap* down = nullptr;
};

// The pictures of check-box cells, by check state.
struct GridCheckboxImages {
    TCustomImageList* images = nullptr;
    int checkedIndex = -1;
    int uncheckedIndex = -1;
    int partlyCheckedIndex = 0;
};

// Start and stop of the grid module, guarded by one counter: the start
// empties the check-box pictures, the stop that balances the first start
// frees the sort arrows made since.
void Qd_standard_grid_init();
void Qd_standard_grid_fini();

class QD_standard_grid : public TStringGrid {
public:
    explicit QD_standard_grid(TComponent* owner);
    ~QD_standard_grid() override;

    // Class-wide objects, shared by every grid.
    static constexpr UINT MessageCustomEditor = WM_USER + 32;
    static QD_FONT* DefaultFontTable;
    static TEXT_ELEM* DefaultTextElemTable;
    static bool touchMode;
    static constexpr int touchModeMargin = 4;
    static bool useWinScrolling;
    static constexpr int minColumnWidth = 10;
    static TBitmap* bitmap;
    static SortArrows sortArrows;
    static GridCheckboxImages CheckboxImages;
    static int referenceCount;

    // Properties ------------------------------------------------------------
    int AlignColNumber() const { return FAlignColNumber; }
    void SetAlignColNumber(int value);
    int AlignColMinWidth() const { return FAlignColMinWidth; }
    void SetAlignColMinWidth(int value) { FAlignColMinWidth = value; }
    bool AlwaysSelectCell() const { return FAlwaysSelectCell; }
    void SetAlwaysSelectCell(bool value) { FAlwaysSelectCell = value; }
    bool ArrowsChangeRow() const { return FArrowsChangeRow; }
    void SetArrowsChangeRow(bool value) { FArrowsChangeRow = value; }
    bool AutoRowHeight() const { return FAutoRowHeight; }
    void setAutoRowHeight(bool value);
    bool GridAutoSize() const { return FAutoSize; }
    void setAutoSize(bool value);
    bool BlockFirstRow() const { return FBlockFirstRow; }
    void SetBlockFirstRow(bool value) { FBlockFirstRow = value; }
    QD_Colors* Colors() { return FColors; }
    void setColors(QD_Colors* colors);
    bool DblClickAdjustColumnSize() const { return FDblClickAdjustColumnSize; }
    void SetDblClickAdjustColumnSize(bool value) { FDblClickAdjustColumnSize = value; }
    bool HighlightCurrentRow() const { return FHighlightCurrentRow; }
    void SetHighlightCurrentRow(bool value) { store_and_repaint(FHighlightCurrentRow, value); }
    bool OneLineList() const { return FOneLineList; }
    void SetOneLineList(bool value) { store_and_repaint(FOneLineList, value); }
    TPopupMenu* GridPopupMenu() const { return FPopupMenu; }
    void SetGridPopupMenu(TPopupMenu* menu);
    TPopupMenu* PopupMenuHead() const { return FPopupMenuHead; }
    void SetPopupMenuHead(TPopupMenu* menu) { FPopupMenuHead = menu; }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool value);
    int SortColNumber() const { return FSortColNumber; }
    void SetSortColNumber(int value) { store_and_repaint(FSortColNumber, value); }
    SORT_COL_TYPE SortColType() const { return FSortColType; }
    void SetSortColType(SORT_COL_TYPE value) { store_and_repaint(FSortColType, value); }
    bool UseChecks() const { return FUseChecks; }
    void setUseChecks(bool value);
    TChecksOptions UseChecksOptions() const { return FUseChecksOptions; }
    void SetUseChecksOptions(TChecksOptions value) { store_and_repaint(FUseChecksOptions, value); }

    // The tables the grid draws with (not owned).
    QD_FONT* FontTable() const { return FFontTable; }
    void SetFontTable(QD_FONT* table) { FFontTable = table; }
    TEXT_ELEM* TextElemTable() const { return FTextElemTable; }
    void SetTextElemTable(TEXT_ELEM* table) { FTextElemTable = table; }

    // Events ------------------------------------------------------------------
    TCellDataEvent OnCellData;
    TCellDrawBackgroundEvent OnCellDrawBackground;
    TCellTextRectEvent OnCellTextRect;
    TCellFinishEvent OnCellFinish;
    TDrawCellSetRowHeightEvent OnDrawCellSetRowHeight;
    TOnMouseEnter OnColSizeChanged;
    TOnMouseEnter OnRowSizeChanged;
    TChecksChangedEvent OnCheckChanged;
    TChecksRowChangedEvent OnCheckRowChanged;
    TTopIndexChanged OnClickHead;
    TTopIndexChanged OnDblClickHead;
    TMouseEvent OnBeforeMouseDown;
    TMouseEvent OnBeforeMouseUp;
    TMouseEvent OnAfterMouseUp;
    TCheckboxClickEvent OnCheckboxClick;
    TCheckboxDrawEvent OnDrawCheckbox;
    TLinkClickEvent OnLinkClick;
    TSelectCellExEvent OnSelectCellEx;
    TCustomEditorEvent OnCustomEditor;

    // Painting guard ---------------------------------------------------------
    virtual void DontUpdateView();
    virtual void UpdateView();
    virtual void DenyRepaint();
    virtual void AllowRepaint();
    virtual bool CanRepaint() const { return FRepaintAllowed; }
    bool ViewValid() const { return FViewValid; }
    virtual void setValidData(bool value);

    // Invalidation (nothing until the window exists).
    virtual void InvalidateCell(int column, int row);
    virtual void InvalidateRow(int row);
    virtual void InvalidateCol(int column);
    // Redraws the one-pixel border of the window.
    void UpdateFrame();

    // Cell data ----------------------------------------------------------------
    // Prepares the record through the owner, with fonts and colours resolved.
    bool getCellData(int column, int displayRow, bool forEditor, const TGridDrawState* drawState, const TRect& rect);
    std::uint32_t GetCellState(int column, int displayRow);
    std::wstring GetCellText(int column, int displayRow);
    void updateFontsAndColors();
    TGridDrawState getGridDrawState(int column, int row);
    // The data row a display row shows (frozen first row).
    int AdjustRowNumber(int row) const;
    bool isHighlightedCell(int column, int row) const;
    static int getTextElemIndex(GRID_CELL_TYPE cellType);
    QD_FONT& GetQdFont(GRID_CELL_TYPE cellType) const;
    QD_FONT& getQdFont(int index) const;
    TFont* getGrayedFont() const;
    TEXT_ELEM& textElem(int index) const { return FTextElemTable[index]; }
    GridCellData& cellData() { return FCellData; }
    // Copies the cell into the editor record and posts the request.
    void InvokeCustomEditor(const GridCellData& cell);
    // The off-screen cell rectangle and the text rectangle of the record.
    const TRect& cellRect() const { return FCellRect; }
    TRect& textRect() { return FTextRect; }

    // Rows and cells --------------------------------------------------------------
    int getRow() const { return Row(); }
    void setRow(int row);
    void SelectRow(int row);
    bool IsCurrentRowVisible() const;
    void SetCurrentRowVisible(bool centre);
    void GetCellFromCursor(int& column, int& row);
    void getCellFromCursor(int& column, int& row) const;
    void ResetLastMouseHitPoint(int x, int y) { FLastHit = TPoint(x, y); }
    int GetMouseDownRow() const { return FMouseDownRow; }
    void NotCheckMouseUp() { FMouseDownRow = -1; }
    bool getHasVerticalScroll() const;
    void CopyActiveCellToClipboard();
    void CopyCellToClipboard(int column, int row);
    // Tells accessibility clients that the cell is selected (and focused
    // when the grid has the focus).
    virtual void notifyWinEvents(int column, int row);
    // The accessible child id of a cell: row x 1000 + column + 1.
    static LONG accessibleChildId(int column, int row) { return static_cast<LONG>(row) * 1000 + column + 1; }

    // Marks ------------------------------------------------------------------------
    virtual bool getChecks(int row) const;
    void setChecks(int row, bool value);
    virtual bool checkRow(int row, bool value);
    void SetCheckOnly(int row);
    void SetCheckAdd(int row);
    void SetCheckUpTo(int end);
    void CheckAll();
    void ClearChecks();
    bool IsChecked() const { return FCheckCount != 0; }
    int CheckCount() const { return FCheckCount; }
    // Toggle mode: a plain click toggles a row's mark.
    bool toggleMode() const { return FToggleMode; }
    void setToggleMode(bool value) { FToggleMode = value; }

    // Cell actions -------------------------------------------------------------------
    void invokeOnCheckboxClickEvent(int column, int row, GridCheckboxButton button);
    static GridCheckboxButton mouseButtonToGridCheckboxButton(TMouseButton button);
    void invokeOnLinkClickEvent(int column, int row);

    // Sizing -------------------------------------------------------------------------
    void updateColsRowsSizes(int width);
    virtual void recalcAlignColSize(int width);
    bool alignColClipped() const { return FAlignColClipped; }
    void CheckVisibleRowsHeight();
    void checkAllRowsHeight();
    bool canCheckRowsHeight();
    int UpdateRowHeight(int row, bool forEditor);
    int findRowHeight(int column, int row, bool forEditor);
    virtual int calculateCellHeight(const std::wstring& text, int fontIndex);
    virtual int calculateCellWidth(const std::wstring& text, int fontIndex);
    using TGridModel::SetDefaultRowHeight;
    // The default row height becomes the height of one line of cell text.
    void SetDefaultRowHeight();
    int CalcCellHeight(GRID_CELL_TYPE cellType, int width, const std::wstring& text, UINT format);
    int CalcCellHeight(const QD_FONT& font, int width, const std::wstring& text, UINT format);
    int CalcCellWidth(GRID_CELL_TYPE cellType, const std::wstring& text, bool with10, bool withAverage);
    int CalcCellWidth(const QD_FONT& font, const std::wstring& text, bool with10, bool withAverage);
    virtual int GetCellTextWidth(int column, int row);
    int getCellsMaxWidth(int column, int limit);
    void adjustColumnSize(int column, int limit);
    int getNearestVisibleColumn(int column) const;
    void setColWidths(int column, int width);
    int getColWidths(int column) const { return ColWidths(column); }
    static int extra_cell_height() { return 4; }
    static int extra_cell_width(const QD_FONT& font) { return font.avgCharWidth & ~1; }
    int get_some_cols_width(int from, int to) const;
    int get_some_rows_height(int from, int to) const;
    int left_col_shift() const { return get_some_cols_width(FixedCols(), LeftCol()); }
    bool isMetering() const { return FMetering > 0; }
    // Whether a client point lies in the grab zone of a column or row border.
    bool onSizingBorder(int x, int y);

    // Painting -----------------------------------------------------------------------
    // Draws a text in a text element's font and colour.
    void DrawCellText(TCanvas* canvas, const std::wstring& text, UINT format, const TEXT_ELEM& elem,
                      const TRect& rect);
    void DrawCheckSymbol(const TEXT_ELEM& elem, const TRect& rect);
    void DrawSumSymbol(const TEXT_ELEM& elem, const TRect& rect);
    void DrawCellBackGround(TCanvas* canvas, const TRect& rect, GridCellData& cell);
    // The header gradient of fixed cells (RGB, top and bottom).
    COLORREF headerGradientTop() const { return FHeaderTop; }
    COLORREF headerGradientBottom() const { return FHeaderBottom; }
    TCanvas* drawCanvas() const { return bitmap->Canvas(); }

    void WndProc(TMessage& message) override;
    // The published properties of the grid.
    const TClassInfo* ClassInfo() const override;

protected:
    virtual bool initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect);
    virtual bool initCellSelecting(int column, int row);
    virtual void drawCellBackground();
    virtual void finishCellDrawing();
    virtual void invokeCellDataEvent();
    virtual void handleArrowsChangeRow(WORD& key);
    virtual bool invokeOnSelectCellEvents(int column, int row);

    void Paint() override;
    void customPaint();
    void customDrawCells(int firstCol, int firstRow, int startX, int startY, int stopX, int stopY,
                         TGridDrawState drawState, const TGridDrawInfo& info);
    void drawCell(int column, int row, TGridDrawState drawState, const TRect& rect);
    void adjustBitmapToFitCell();
    void drawCellText();
    void drawSortArror();
    void drawArrow(int x, int y);
    void drawCellFrame();
    void drawCellCheckbox();
    void drawGridBorder();
    void onChangeColors();
    // The off-screen canvas's device context with the canvas font selected.
    HDC cellDC();

    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {}
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override;
    bool SelectCell(int ACol, int ARow) override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    void SizeChanged(int OldColCount, int OldRowCount) override;

    GridCellData FCellData;
    GridSelectCell FSelectCell;
    GridEditorCell FEditorCell;
    TRect FCellRect;
    TRect FTextRect;
    QD_FONT* FFontTable = nullptr;
    TEXT_ELEM* FTextElemTable = nullptr;
    // Set by derived grids while they change the row count.
    bool FPaintSuspended = false;
    bool FNotifySuppressed = false;

private:
    // Setters of properties that only change how the grid looks.
    template <class T> void store_and_repaint(T& field, T value)
    {
        field = value;
        InvalidateGrid();
    }
    void markBitsResize(int count, bool shrinkToo);
    // The check options as set bits, for streaming.
    int useChecksBits() const { return static_cast<int>(FUseChecksOptions.bits()); }
    void setUseChecksBits(int bits) { SetUseChecksOptions(TChecksOptions::from_bits(static_cast<unsigned>(bits))); }

    int FAlignColNumber = -1;
    int FAlignColMinWidth = 0;
    bool FAlwaysSelectCell = false;
    bool FArrowsChangeRow = true;
    bool FAutoRowHeight = true;
    bool FAutoSize = false;
    bool FBlockFirstRow = false;
    QD_Colors* FColors = nullptr;
    bool FDblClickAdjustColumnSize = false;
    bool FHighlightCurrentRow = false;
    bool FOneLineList = false;
    TPopupMenu* FPopupMenu = nullptr;
    TPopupMenu* FPopupMenuHead = nullptr;
    bool FShowBorder = true;
    int FSortColNumber = -1;
    SORT_COL_TYPE FSortColType = sctDown;
    bool FUseChecks = true;
    TChecksOptions FUseChecksOptions;

    bool FViewValid = false;
    bool FRepaintAllowed = true;
    COLORREF FHeaderTop = 0;
    COLORREF FHeaderBottom = 0;

    std::vector<bool> FMarks;
    int FCheckCount = 0;
    int FAnchor = 0;
    int FRowBeforeClick = 0;
    int FMouseDownRow = -1;
    bool FAfterDblClick = false;
    bool FToggleMode = false;
    TPoint FLastHit;

    bool FAlignColClipped = false;
    int FMetering = 0;
    static bool FAllRowsRunning;
};
