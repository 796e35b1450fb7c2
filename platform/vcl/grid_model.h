// The state of the platform grid without a window: counts, fixed cells,
// extents with -1 for hidden rows and columns, the current cell and the
// selection, the scrolled position, editor mode, sizing and moving by the
// mouse, keyboard navigation and the scroll ranges. The grid control
// (grids.h) derives from it and supplies the window; tests drive it alone.
#pragma once

#include "platform/vcl/geometry.h"
#include "platform/vcl/system.h"

#include <string>
#include <vector>

// A cell position: column X, row Y.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// A cell range, bounds included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

// Options of a grid; a set of bits.
enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

// What the mouse is doing with the grid.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

// How a cell is drawn; a set of bits.
enum TGridDrawStateBit : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

// The layout of one axis for the current scroll position and client size.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;  // grid line width, 0 when the lines are off
    int FixedBoundary = 0;       // end of the fixed cells (with their lines)
    int GridBoundary = 0;        // end of the last cell drawn, at most GridExtent
    int GridExtent = 0;          // client width or height
    int LastFullVisibleCell = 0; // last scrollable cell shown whole (at least the first)
    int FullVisBoundary = 0;     // end of LastFullVisibleCell (with its line)
    int FixedCellCount = 0;
    int FirstGridCell = 0; // LeftCol or TopRow
    int GridCellCount = 0; // ColCount or RowCount
    // The grid's column widths or row heights; valid while the grid lives.
    const std::vector<int>* Extents = nullptr;
    // Width or height of a cell; -1 for a hidden one.
    int GetExtent(int index) const { return (*Extents)[static_cast<std::size_t>(index)]; }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

// Scroll bar state in Win32 terms: the thumb can reach Max - Page + 1.
struct TGridScrollRange {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;
    bool Visible = false;
};

// Raised for an invalid count or cell index.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

// Mouse buttons and modifier keys as the grid's input methods take them.
enum class GridButton { Left, Right, Middle };
enum GridShift : unsigned { gssShift = 1u << 0, gssCtrl = 1u << 1, gssAlt = 1u << 2, gssDouble = 1u << 3 };

// Scroll bars and Win32 scroll codes of WM_HSCROLL/WM_VSCROLL.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

// Where index pos ends up when the cell at from moves to to.
int MovedIndex(int pos, int from, int to);

class TGridModel {
public:
    TGridModel();
    virtual ~TGridModel() = default;
    TGridModel(const TGridModel&) = delete;
    TGridModel& operator=(const TGridModel&) = delete;

    // Counts. Fixed counts must stay below the counts.
    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    void SetColCount(int value);
    int RowCount() const { return static_cast<int>(FRowHeights.size()); }
    void SetRowCount(int value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);

    // Extents; -1 hides a column or row.
    int ColWidths(int index) const;
    void SetColWidths(int index, int value);
    int RowHeights(int index) const;
    void SetRowHeights(int index, int value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Gives every column the new width.
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    // Gives every row the new height.
    void SetDefaultRowHeight(int value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int value);
    // Sum of the column widths and their grid lines.
    int GridWidth() const;
    int GridHeight() const;

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);

    // Current cell; setting it selects it through SelectCell.
    int Col() const { return FCurrent.X; }
    void SetCol(int value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int value);
    // Selected range: anchor to current, whole rows with goRowSelect.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& value);

    // Scrolled position: the first scrollable column and row in view.
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int value);
    // Scrollable columns and rows shown whole (at least one).
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // Geometry in client coordinates.
    void CalcDrawInfo(TGridDrawInfo& info) const;
    // Like CalcDrawInfo for a client of the given size.
    void CalcDrawInfoXY(TGridDrawInfo& info, int useWidth, int useHeight) const;
    // Visible part of a cell range; an empty rectangle when none shows.
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a point; -1, -1 outside the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // Editor mode: F2, Enter and ShowEditor switch it on.
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    void ShowEditor();
    void HideEditor();

    // Scroll bars in Win32 terms and the WM_HSCROLL/WM_VSCROLL handling.
    TGridScrollRange ScrollRange(int bar) const;
    void Scroll(int bar, int code, int pos);

    // Mouse, key and character input as the window delivers it.
    void GridMouseDown(GridButton button, unsigned shift, int X, int Y);
    void GridMouseMove(unsigned shift, int X, int Y);
    void GridMouseUp(GridButton button, unsigned shift, int X, int Y);
    void GridKeyDown(WORD& key, unsigned shift);
    void GridKeyPress(wchar_t& key);
    // Wheel notches: positive turns up and moves the current row up.
    void GridMouseWheel(int notches);

    TGridState GridState() const { return FGridState; }
    // Where a drag shows its line: the sizing border or the moving target.
    int SizingPos() const { return FSizingPos; }
    int MoveIndex() const { return FMoveIndex; }
    int MovePos() const { return FMovePos; }

    // Moves one column or row to another index; the others close up.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);

protected:
    // The cell becomes current; the anchor follows when MoveAnchor.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TGridCoord& NewAnchor);
    // Scrolls so that a cell shows whole.
    void ClampInView(const TGridCoord& coord);
    void MoveTopLeft(int ALeft, int ATop);
    // Largest LeftCol and TopRow that still fill the view.
    TGridCoord CalcMaxTopLeft() const;
    // Hit test of the sizing zones along one axis; zone is the grab width.
    bool CalcAxisState(const TGridAxisDrawInfo& axis, int pos, int zone, TGridState newState, TGridState& state,
                       int& index, int& sizingPos, int& sizingOfs) const;
    // The point lies on a border that a drag would size.
    bool Sizing(int X, int Y);
    // Starts a row move on a row as a press in the fixed column would.
    void BeginRowMove(int row, int y);

    // Hooks of the grid family.
    virtual bool SelectCell(int ACol, int ARow) { return true; }
    virtual bool CanEditShow();
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo);
    virtual void ColWidthsChanged() {}
    virtual void RowHeightsChanged() {}
    virtual void TopLeftChanged() {}
    virtual void SizeChanged(int OldColCount, int OldRowCount) {}
    virtual void ColumnMoved(int FromIndex, int ToIndex) {}
    virtual void RowMoved(int FromIndex, int ToIndex) {}
    virtual bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool BeginRowDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }
    virtual bool EndRowDrag(int& Origin, int& Destination, const TPoint& MousePt) { return true; }

    // Hooks of the window that carries the grid.
    virtual int GridClientWidth() const { return FClientWidth; }
    virtual int GridClientHeight() const { return FClientHeight; }
    virtual void GridInvalidateRect(const TRect& rect) {}
    virtual void GridInvalidate() {}
    // Current cell changed (the platform's Click).
    virtual void GridClick() {}
    virtual void GridDblClick() {}
    // Editor mode shows, moves or hides the in-place editor.
    virtual void GridUpdateEditor(bool show) {}
    virtual void GridScrollBarsChanged() {}
    // Focus for a mouse press.
    virtual void GridFocus() {}

public:
    // Client size used when no window carries the grid.
    void SetGridClientSize(int width, int height);

protected:
    TGridState FGridState = gsNormal;
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = -1;
    int FMovePos = -1;

private:
    void UpdateEdit();
    void UpdateScrollState();
    void AdjustAfterCountChange(int oldCols, int oldRows);
    int CellStart(const TGridAxisDrawInfo& axis, int index) const;
    int ClampedTop(int value) const;
    int ClampedLeft(int value) const;
    int MoveTargetAt(TGridState state, int X, int Y) const;
    int VertLineWidth() const;
    int HorzLineWidth() const;
    void CheckCol(int value) const;
    void CheckRow(int value) const;

    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridCoord FTopLeft{1, 1};
    bool FEditorMode = false;
    int FClientWidth = 0;
    int FClientHeight = 0;
};
