// The column grid with what every concrete grid of the library shares: the
// default font and text element tables, one hover-hint window for all
// grids, one opaque row object per row, sorting by a header click through
// the owner's compare event, and a redraw that recounts the rows.
#pragma once

#include "qd/grids/column_grid.h"

#include "platform/vcl/hint_window.h"

#include <functional>
#include <vector>

// A font description of the default font table.
struct FONTS_ELEM {
    const char* name;
    int size;         // points
    BYTE charset;
    BYTE pitch;       // 0 default, 1 variable, 2 fixed
    int style;        // 1 bold, 2 italic, 4 underline, 8 strike-out
};

// The hint window shared by all grids: white, with a painted frame.
class QD_HintWindow : public THintWindow {
public:
    explicit QD_HintWindow(TComponent* owner);
    bool multiLine() const { return FMultiLine; }
    void setMultiLine(bool value) { FMultiLine = value; }
    const std::wstring& hintText() const { return FText; }
    void ActivateHint(const TRect& Rect, const std::wstring& AHint) override;
    // Paints in place of the default when set.
    TNotifyEvent OnPaintHint;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;

private:
    bool FMultiLine = false;
    std::wstring FText;
};

using TSortColEvent = std::function<int(TObject* Sender, int sort_col_id, void* a, void* b)>;
using TCanSortColEvent = std::function<bool(TObject* sender, int sort_col_id)>;

class QD_common_grid : public QD_column_grid {
public:
    static constexpr int fontCount = 12;
    static constexpr int elemCount = 20;

    explicit QD_common_grid(TComponent* owner);
    ~QD_common_grid() override;

    static int m_ref_count;
    static QD_FONT* DefFonts;
    static TEXT_ELEM DefElems[elemCount];
    static QD_HintWindow* m_hint;
    static QD_common_grid* m_sort_grid;
    static int m_sort_col_id;
    static const FONTS_ELEM DefFontElems[fontCount];

    int AdditionalsRows() const { return FAdditionalsRows; }
    void SetAdditionalsRows(int value) { FAdditionalsRows = value; }
    TSortColEvent OnSortCol;
    TCanSortColEvent OnCanSortCol;

    static void SetQdFont(QD_FONT* fonts, const FONTS_ELEM& elem, int index);
    static void* getItem(const QD_common_grid* grid, int index);
    std::vector<void*>& rowObjects() { return FItems; }
    void ForceRedraw(bool update);
    virtual int countGridRows() { return RowCount(); }
    virtual void sort(int sort_col_id);
    virtual void sort();
    static int sort_col_proc(void* a, void* b);
    static void initialize_static_variables(QD_common_grid* grid);
    static void deinitialize_static_variables(QD_common_grid* grid);

    void WndProc(TMessage& message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    bool initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect) override;
    bool initCellSelecting(int column, int row) override;

private:
    void showCellHint(int column, int row);
    static void hideHint();

    std::vector<void*> FItems;
    int FAdditionalsRows = 0;
};
