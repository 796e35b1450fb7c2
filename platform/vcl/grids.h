// The platform grid: the state model of grid_model.h on a window. The grid
// paints its cells through DrawCell, turns mouse, key and scroll messages
// into the model's input, keeps two scroll bars at the edges of its window
// (Win32 ranges, converted only where the Qt bars are set) and shows an
// in-place editor in editor mode. TStringGrid keeps texts per cell.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/grid_model.h"
#include "platform/vcl/stdctrls.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TCustomGrid;
class QScrollBar;

// The text editor a grid shows over its current cell in editor mode.
class TInplaceEdit : public TCustomEdit {
public:
    explicit TInplaceEdit(TComponent* owner);
    TCustomGrid* Grid() const { return grid_; }

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

private:
    friend class TCustomGrid;
    TCustomGrid* grid_ = nullptr;
    std::wstring original_;
    int col_ = -1;
    int row_ = -1;
};

class TCustomGrid : public TCustomControl, public TGridModel {
public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    // Background of the fixed cells.
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    // Fills backgrounds and draws texts and the focus frame before DrawCell.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // The editor of editor mode; none until the grid first edits.
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

    void InvalidateCell(int ACol, int ARow);
    void InvalidateRow(int ARow);
    void InvalidateCol(int ACol);
    void InvalidateGrid();

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
    virtual TInplaceEdit* CreateEditor();
    virtual std::wstring GetEditText(int ACol, int ARow) { return {}; }
    virtual void SetEditText(int ACol, int ARow, const std::wstring& Value) {}
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void CreateHandle() override;
    void DestroyHandle() override;

    // The model's window hooks.
    int GridClientWidth() const override;
    int GridClientHeight() const override;
    void GridInvalidate() override;
    void GridInvalidateRect(const TRect& rect) override;
    void GridClick() override;
    void GridDblClick() override;
    void GridUpdateEditor(bool show) override;
    void GridScrollBarsChanged() override;
    void GridFocus() override;

    // The last point the mouse was seen at, in client coordinates.
    TPoint FHitTest;

private:
    friend class TInplaceEdit;
    void PlaceEditor();
    void DragScroll();
    void UpdateScrollBars();
    void ScrollBarAction(int bar, int action);
    bool BarShown(int bar) const;
    static unsigned ToGridShift(TShiftState shift);

    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
    TScrollStyle FScrollBars = ssBoth;
    TInplaceEdit* FInplaceEdit = nullptr;
    QScrollBar* FBars[2] = {nullptr, nullptr};
    bool FUpdatingBars = false;
    bool FEditorPlacing = false;
};

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::wstring& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::wstring& Value)>;

// A grid whose cells its owner draws and edits through events.
class TCustomDrawGrid : public TCustomGrid {
public:
    explicit TCustomDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

protected:
    bool SelectCell(int ACol, int ARow) override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void TopLeftChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    std::wstring GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::wstring& Value) override;
};

class TDrawGrid : public TCustomDrawGrid {
public:
    explicit TDrawGrid(TComponent* owner) : TCustomDrawGrid(owner) {}
};

// A draw grid that keeps a text and an object per cell.
class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

    std::wstring Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::wstring& value);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* value);

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    std::wstring GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::wstring& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;

private:
    struct Cell {
        std::wstring text;
        TObject* object = nullptr;
    };
    void MoveCells(bool columns, int from, int to);
    std::map<std::pair<int, int>, Cell> FCells; // (column, row)
};
