// The control library's schedule plan: a grid of columns on the left and a
// day axis on the right over the same rows, one row per shown node of a tree
// of Smp_Node_Ex nodes. Works (bars, milestones, summary brackets) lie on
// the day axis and links join them. The plan owns no business data: it asks
// its owner through events and reports what the user did.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/hint_window.h"
#include "platform/vcl/sysutils.h"
#include "qd/colors.h"
#include "qd/smp_node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TPopupMenu;
class TCustomImageList;
class TTimer;
class TEdit;
class TDateTimePicker;

namespace QD {

enum TLinkType { ltStart = 0, ltStop = 1 };
enum TOption { opDrawWorks = 0, opDrawLinks = 1 };
using TOptions = unsigned;
constexpr TOptions option_bit(TOption option) { return 1u << option; }
enum TEditorType { etNone = 0, etText = 1, etMultiLine = 2, etNumber = 3, etDateTime = 4, etBool = 5 };

// Bits of TCell::Flags.
constexpr std::uint16_t cfText = 1u << 0;
constexpr std::uint16_t cfBackground = 1u << 1;
constexpr std::uint16_t cfCustomBackground = 1u << 2;
constexpr std::uint16_t cfFrame = 1u << 3;
constexpr std::uint16_t cfHeader = 1u << 5;
constexpr std::uint16_t cfFocused = 1u << 6;
constexpr std::uint16_t cfCurrentRow = 1u << 7;
constexpr std::uint16_t cfReadOnly = 1u << 8;

// The "no colour" value of a work or a grid colour.
constexpr TColor plan_no_color = static_cast<TColor>(0x1FFFFFFF);

class TPlan;
class TRow;
class TRows;

// A value of an in-place editor.
struct TEditorValue {
    TEditorType Type = etNone;
    std::wstring Text;
    int Number = 0;
    TDateTime Date = 0;
    bool Checked = false;

    // True when the other value is of another type or holds another value
    // of this type; a value without a type always counts as changed.
    bool Differs(const TEditorValue& other) const;
};

// One grid cell as it is filled by the owner before drawing, hinting or editing.
struct TCell : TEditorValue {
    int Column = -1;
    int Row = -1;
    TRect Rect;
    TColor TextColor = 0;
    TColor Color = clWhite;
    unsigned Format = 0;
    TFontStyles FontStyle;
    std::uint16_t Flags = cfText | cfBackground | cfFrame;
};

// One work of a row.
struct TWork {
    int Start = 0;
    int Stop = 0;  // the bar ends at the left edge of day Stop
    TColor Color = clNone;
    std::uint8_t Kind = 0;  // 0 plain work, 1 summary bracket
    TRow* Row = nullptr;
    int Tag = 0;
    int Earliest = 0;
    int Deadline = 0;
    bool Critical = false;

    bool IsMilestone() const { return Start == Stop; }
    // The bar's rectangle with the work shifted by offset days.
    TRect GetRect(int offset) const;
    // The middle of the start (ltStart) or stop (ltStop) edge.
    TPoint AnchorPoint(TLinkType edge) const;
    bool IsVisible() const;
};

// The nearest work edge of a row.
struct TEdgeHit {
    TWork* Work = nullptr;
    int Distance = 0;
    int Edge = 3;  // 0 start, 1 stop, 2 body, 3 none
};

// One shown node with its works.
class TRow {
public:
    Smp_Node_Ex* Node = nullptr;
    TRows* Rows = nullptr;
    std::vector<TWork> Works;
    int Index = 0;

    int Top() const;
    bool IsVisible() const;
    TWork* WorkAt(int x);
    TEdgeHit NearestEdge(int x, bool only_selected);
    // 0 start edge, 1 stop edge, 2 body, 3 nothing; mode 0 link drop,
    // 1 hover or press on the selected work, 2 drawing a link.
    TEdgeHit HitWork(int x, int mode);
    bool HasPlainWork() const;
    TPlan* Plan() const;
};

// A scroll range along one axis.
class TRange {
public:
    int First = 0;
    int Last = 0;
    int Bar = 0;  // 0 horizontal, 1 vertical
    bool ScrollVisible = false;
    int Step = 1;
    TPlan* Plan = nullptr;

    // The scroll bar's state, kept with the range.
    int BarPosition = 0;
    int BarMin = 0;
    int BarMax = 0;
    int BarPage = 0;

    TRange(TPlan* plan, int bar) : Bar(bar), Plan(plan) {}
    virtual ~TRange() = default;
    virtual void Update() = 0;
    virtual int GetMin() const = 0;
    virtual int GetMax() const = 0;
    virtual void SetMin(int value) = 0;
    virtual void SetMax(int value) = 0;
    virtual void SetPosition(int value) = 0;

    void UpdateScrollBar();
    // Scrolls by a scroll-bar code (SB_LINEUP ... SB_BOTTOM).
    void Scroll(int code, int position);
};

// The day axis.
class TDays : public TRange {
public:
    int DayWidth = 19;
    int Margin = 20;
    int Start = 0;
    int Stop = 0;
    int Scale = 1;  // 1 days, 2 weeks, 3 months

    explicit TDays(TPlan* plan);
    void Update() override;
    int GetMin() const override { return Start; }
    int GetMax() const override { return Stop; }
    void SetMin(int value) override;
    void SetMax(int value) override;
    void SetPosition(int value) override;
};

// The rows and the vertical range.
class TRows : public TRange {
public:
    std::vector<TRow*> Items;
    int RowHeight = 24;
    int Inset = 4;
    std::unordered_map<const Smp_Node*, int> Map;

    explicit TRows(TPlan* plan) : TRange(plan, 1) {}
    ~TRows() override;
    int Count() const { return static_cast<int>(Items.size()); }
    TRow* Item(int index) const { return Items[index]; }
    TRow* Add(Smp_Node_Ex* node);
    void Clear();
    void Update() override;
    int GetMin() const override { return 0; }
    int GetMax() const override { return Count(); }
    void SetMin(int) override {}
    void SetMax(int) override {}
    void SetPosition(int value) override;
};

// A link between two works.
struct TLink {
    TLinkType FirstType = ltStop;
    int FirstDay = 0;
    int FirstRow = -1;
    TWork* FirstWork = nullptr;
    TLinkType SecondType = ltStart;
    int SecondDay = 0;
    int SecondRow = -1;
    TWork* SecondWork = nullptr;
    int Lag = 0;
    TColor Color = clBlack;
    bool Selected = false;
    bool Error = false;
    TPlan* Plan = nullptr;
    bool Parallel = false;
    bool Critical = false;
    bool MarkNonWorkingDays = false;

    // The colour the link is drawn in.
    TColor DrawColor() const;
};

// The links the owner gives; the plan deletes them.
class TLinks {
public:
    TPlan* Plan = nullptr;
    std::vector<TLink*> Items;

    explicit TLinks(TPlan* plan) : Plan(plan) {}
    ~TLinks();
    TLinks(const TLinks&) = delete;
    TLinks& operator=(const TLinks&) = delete;
    int Count() const { return static_cast<int>(Items.size()); }
    TLink* Item(int index) const { return Items[index]; }
    // Takes ownership of a link made by the owner.
    TLink* Add(TLink* link);
    void Clear();
    // Selects the links that touch the work and unselects the others.
    void Select(TWork* work);
};

struct TLinkButton {
    TRect Rect;
    TLink* Link = nullptr;
};

class TLinkButtons {
public:
    std::vector<TLinkButton> Items;
    TLink* LinkAt(int x, int y) const;
};

struct TDateLabel {
    TColor Color = clBlack;
    TDateTime Date = 0;
};

class TDateLabels {
public:
    std::vector<TDateLabel> Items;
};

// Clips a device context to a rectangle for its lifetime.
class TClipRect {
public:
    TClipRect(HDC dc, const TRect& rect);
    ~TClipRect();
    TClipRect(const TClipRect&) = delete;
    TClipRect& operator=(const TClipRect&) = delete;
    void Reset(const TRect& rect);

private:
    HDC dc_;
    HRGN region_ = nullptr;
};

// The plan's cell hint: a white hint window without a border whose text is
// centred on one line.
class THint : public THintWindow {
public:
    explicit THint(TComponent* owner);

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};

class TColumns;

// One grid column.
class TColumn : public TCollectionItem {
public:
    explicit TColumn(TCollection* collection);

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& value);
    const std::wstring& Mask() const { return mask_; }
    void SetMask(const std::wstring& value);
    int Left = 0;
    int Width() const { return width_; }
    void SetWidth(int value);
    int DefaultWidth = 0;
    bool DrawTree() const { return draw_tree_; }
    void SetDrawTree(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool DefaultVisible = true;
    TEditorType Editor = etNone;
    int LinkedColumn = -1;

    std::wstring GetDisplayName() const override;
    // Width = DefaultWidth, or the wider text of caption and mask plus 4.
    virtual void RestoreDefaultWidth();
    TColumn* NextVisible() const;
    TColumn* PrevVisible(bool all) const;
    TColumns* Columns() const;

private:
    std::wstring caption_;
    std::wstring mask_;
    int width_ = 0;
    bool draw_tree_ = false;
    bool visible_ = true;
};

// The grid columns, owned by the plan.
class TColumns : public TOwnedCollection {
public:
    int Total = 0;
    int HeaderHeight = 50;
    int MinWidth = 15;
    int FixedCount = 1;

    explicit TColumns(TPlan* plan);
    TPlan* Plan() const { return plan_; }
    TColumn* Item(int index) const { return static_cast<TColumn*>(Items(index)); }
    TColumn* AddColumn() { return static_cast<TColumn*>(Add()); }
    TColumn* FirstVisible(bool all) const;
    TColumn* LastVisible(bool all) const;
    // Lets the user reorder, show and hide the columns in a modal dialog.
    void ShowColumnDialog();
    // Writes the column layout as the binary registry value of that name.
    void SaveToRegistry(const std::wstring& value_name);

protected:
    void Update(TCollectionItem* item) override;

private:
    TPlan* plan_;
};

using TCellSetDataEvent = std::function<void(TObject* sender, TCell& data)>;
using TGetWorksEvent = std::function<void(TObject* sender, TRow* row)>;
using TGetLinksEvent = std::function<void(TObject* sender, TLinks* links)>;
using TGetNodeVisibleEvent = std::function<void(TObject* sender, Smp_Node_Ex* node, bool& visible)>;
using TSetLinkEvent = std::function<void(TObject* sender, TWork* first, TLinkType first_type, TWork* second,
                                         TLinkType second_type)>;
using TMoveWorkEvent = std::function<void(TObject* sender, TWork* work, int offset)>;
using TSelectWorkEvent = std::function<bool(TObject* sender, TWork* work)>;
using TSelectCellEvent = std::function<bool(TObject* sender, int row, int column)>;
using TCanSortColEvent = std::function<bool(TObject* sender, int value)>;
using TTreeSignEvent = std::function<void(TObject* sender, Smp_Node_Ex* node)>;
using TEditorExit = std::function<bool(TObject* sender, int row, int col, const TEditorValue& value)>;
using TDrawBackgroundEvent = std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, const TCell& cell)>;

// The gesture the mouse is performing.
enum class TDragMode { None, Link, MoveWork, ColumnSize, ColumnMove, DayHover, Pan };

// The schedule plan control.
class TPlan : public TCustomControl {
public:
    explicit TPlan(TComponent* owner);
    ~TPlan() override;

    // Published properties.
    QD_Colors* Colors() const { return colors_.get(); }
    void SetColors(QD_Colors* value);
    TColumns* Columns() const { return columns_.get(); }
    void SetColumns(TColumns* value);
    TOptions Options() const { return options_; }
    void SetOptions(TOptions value);
    TPopupMenu* Popup(int index) const { return popups_[index]; }
    void SetPopup(int index, TPopupMenu* menu);
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* value);
    TCustomImageList* CheckImages() const { return check_images_; }
    void SetCheckImages(TCustomImageList* value);
    int LinkImage = -1;
    int PinImage = -1;
    int CheckedImage = -1;
    int UnCheckedImage = -1;
    int DeadlineImage = -1;

    TCellSetDataEvent OnCellSetData;
    TGetWorksEvent OnGetWorks;
    TGetLinksEvent OnGetLinks;
    TGetNodeVisibleEvent OnGetNodeVisible;
    TSetLinkEvent OnSetLink;
    TMoveWorkEvent OnMoveWork;
    TSelectWorkEvent OnSelectWork;
    TSelectCellEvent OnSelectCell;
    TCanSortColEvent OnWorkingDay;
    TTreeSignEvent OnTreeSign;
    TEditorExit OnEditorExit;
    TDrawBackgroundEvent OnDrawBackground;

    // Public data.
    TDateTime StartDate = 0;
    bool NumberedLabels = true;
    bool ReadOnly = false;
    std::wstring ColumnSetName;
    TDays Days;
    TRows Rows;
    TLinks Links;
    TDateLabels DateLabels;
    TLinkButtons LinkButtons;
    int RangeStart = 5;
    int RangeStop = 15;
    TColor RangeColor = static_cast<TColor>(0x4FD091);
    bool ShowRange = false;

    // Rebuilds rows, works and links from the forest that starts at node.
    void SetTree(Smp_Node_Ex* first);
    Smp_Node_Ex* FirstNode() const { return first_node_; }

    // Geometry.
    int DayToX(int day, bool clamp) const;
    int XToDay(int x) const;
    int RowToY(int row) const;
    int YToRow(int y) const;
    TRow* RowAt(int y) const;
    TColumn* ColumnAt(int x) const;
    Smp_Node_Ex* NodeAt(int row) const;

    // Calendar.
    bool IsWorkingDay(int day);
    int Weekday(int day) const;

    // Repaint requests.
    void InvalidateColumns();
    void InvalidatePlan();
    void InvalidateBetween(TPoint a, TPoint b);
    void InvalidateAround(TPoint point, int r);
    void InvalidateRow(const TRow* row, bool days_only);
    void InvalidateWork(const TWork* work);

    // Selection state.
    TRow* CurrentRow() const { return current_row_; }
    TColumn* CurrentColumn() const { return current_column_; }
    TWork* SelectedWork() const { return selected_work_; }
    TLink* SelectedLink() const { return selected_link_; }
    void SetSelectedLinkNone() { selected_link_ = nullptr; }
    int MarkerDay() const { return marker_day_; }
    bool Updating() const { return updating_; }
    bool Dirty() const { return dirty_; }

    int PlanClientWidth() const { return client_width_; }
    int PlanClientHeight() const { return client_height_; }

    // Input.
    bool SelectCell(TRow* row, TColumn* column);
    bool SelectWork(TWork* work);
    void MoveDown(int n);
    void MoveUp(int n);
    void PopupAt(int index, int x, int y, bool mark);
    // The in-place editor of a cell; key is the key that opened it (0 for a click).
    void ShowEditor(TRow* row, TColumn* column, WORD key);
    void HideEditor(bool accept);
    TWinControl* ActiveEditor() const { return active_editor_; }
    void StartAutoScroll(int distance, bool forward, bool vertical);
    void StopAutoScroll();
    TTimer* AutoScrollTimer() const { return auto_scroll_timer_.get(); }
    TDragMode DragMode() const { return drag_mode_; }
    bool PinShown() const { return pin_shown_; }
    // The day under the mouse in the header's lower half, and its text.
    int HoverDay() const { return hover_day_; }
    const std::wstring& HoverText() const { return hover_text_; }

    // The hint for a cell whose text does not fit, and hiding it.
    void ShowCellHint(TColumn* column, TRow* row);
    void HideCellHint();
    THint* HintWindow() const { return hint_.get(); }

    // Drawing.
    void PaintAll();
    void DrawCell(TCell& cell);
    TBitmap* Bitmap() const { return bitmap_.get(); }
    TRect MenuButtonRect() const { return menu_button_rect_; }
    TColor StrongLine() const { return strong_line_; }
    TColor LightLine() const { return light_line_; }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void Resize() override;
    void Paint() override;
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;


private:
    friend class TRows;
    friend class TDays;
    friend class TLinks;
    void colors_changed(TObject* sender);
    void init_cell(TCell& cell, const TColumn* column, int row);
    void paint_headers(TCanvas* canvas);
    void paint_row(TCanvas* canvas, TRow* row);
    void paint_days(TCanvas* canvas, int bottom);
    void paint_day_scale(TCanvas* canvas, int bottom);
    void paint_week_scale(TCanvas* canvas, int bottom);
    void paint_month_scale(TCanvas* canvas, int bottom);
    void paint_header_label(TCanvas* canvas, int left, int right, int top, int bottom, const std::wstring& text);
    void paint_works(TCanvas* canvas, TRow* row);
    void paint_links(TCanvas* canvas);
    void paint_link(TCanvas* canvas, TLink* link);
    void paint_handles(TCanvas* canvas);
    void paint_hover_callout(TCanvas* canvas);
    void draw_drag_feedback(TCanvas* canvas);
    void auto_scroll_tick();
    void cancel_drag();
    void unselect_work();
    void editor_key_down(TObject* sender, WORD& key, TShiftState shift);
    void editor_key_press(TObject* sender, wchar_t& key);
    TEdit* make_edit(bool numeric);

    std::unique_ptr<QD_Colors> colors_;
    std::unique_ptr<TColumns> columns_;
    TOptions options_ = option_bit(opDrawWorks) | option_bit(opDrawLinks);
    TPopupMenu* popups_[5] = {};
    TCustomImageList* images_ = nullptr;
    TCustomImageList* check_images_ = nullptr;
    Smp_Node_Ex* first_node_ = nullptr;
    TRow* current_row_ = nullptr;
    TColumn* current_column_ = nullptr;
    TWork* selected_work_ = nullptr;
    TLink* selected_link_ = nullptr;
    int marker_day_ = -1;
    bool updating_ = false;
    bool dirty_ = true;
    int client_width_ = 0;
    int client_height_ = 0;
    std::unique_ptr<TBitmap> bitmap_;
    TRect menu_button_rect_;
    bool menu_button_pressed_ = false;
    COLORREF gradient_high_ = 0;
    COLORREF gradient_low_ = 0;
    TColor strong_line_ = 0;
    TColor light_line_ = 0;

    // Input state.
    TDragMode drag_mode_ = TDragMode::None;
    bool pin_shown_ = false;
    TPoint press_point_;
    TPoint mouse_point_;
    bool header_pressed_ = false;
    // Link: first edge type, start and current row and day, snapped end.
    int link_type_ = 0;
    int link_start_row_ = 0;
    int link_start_day_ = 0;
    int link_row_ = 0;
    int link_day_ = 0;
    bool link_snapped_ = false;
    // Move work: grab offset (unclamped and clamped) and day offset.
    int grab_offset_ = 0;
    int grab_offset_clamped_ = 0;
    int day_offset_ = 0;
    // Column size and move.
    TColumn* drag_column_ = nullptr;
    TColumn* target_column_ = nullptr;
    int size_offset_ = 0;
    int line_x_ = 0;
    // Day hover.
    int hover_day_ = 0;
    std::wstring hover_text_;
    TColor callout_color_ = clWhite;
    // Pan.
    int pan_first_ = 0;
    int pan_x_ = 0;
    // The editor controls, made on first use and owned by the plan.
    TEdit* text_edit_ = nullptr;
    TEdit* number_edit_ = nullptr;
    TDateTimePicker* date_picker_ = nullptr;
    TWinControl* active_editor_ = nullptr;
    TEditorValue start_value_;
    std::unique_ptr<TTimer> auto_scroll_timer_;
    std::unique_ptr<THint> hint_;
    int hint_column_ = -1;
    int hint_row_ = -1;
    bool auto_scroll_forward_ = false;
    bool auto_scroll_vertical_ = false;
};

}  // namespace QD
