/*
 * Keeps the rows, works, links and columns of a plan control and converts between them and window
 * pixels: the columns take the left Total pixels, the days the rest. SetTree rebuilds the rows and
 * links from a chain of nodes by asking the event handlers. Days and Rows each hold a shown range,
 * First to Last, which scrolling and resizing renew through Update; that sets the scroll bar and
 * invalidates the picture. The current row and the selected work and link are plain pointers into
 * the lists.
 */
#include "qd/grids/plan.h"

#include "platform/vcl/grid_model.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/window.h"
#include "qd/drawing.h"
#include "qd/grids/plan_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QD {

namespace {

// Rounds towards minus infinity, where C++ rounds towards zero: -1 by 20 gives -1, not 0. Pixels
// just before the origin thus map to the previous day or row instead of sharing the first one.
int floor_div(long long value, long long divisor)
{
    long long quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return static_cast<int>(quotient);
}

// Invalidates without erasing: the bitmap covers the whole area.
void invalidate(HWND window, const TRect& rect)
{
    RECT r = rect;
    InvalidateRect(window, &r, FALSE);
}

}  // namespace

// --- editor values ------------------------------------------------------

bool TEditorValue::Differs(const TEditorValue& other) const
{
    if (Type != other.Type)
        return true;
    switch (Type) {
    case etText:
    case etMultiLine: return Text != other.Text;
    case etNumber: return Number != other.Number;
    case etDateTime: return Date != other.Date;
    case etBool: return Checked != other.Checked;
    case etNone: break;
    }
    return true;
}

// --- works and rows -----------------------------------------------------

TPlan* TRow::Plan() const
{
    return Rows->Plan;
}

// Not clamped, unlike RowToY, so rows scrolled off lie outside the window. With First 10, Index
// 12, rows of 20 and a header of 40 it is 2 * 20 + 40 = 80.
int TRow::Top() const
{
    return (Index - Rows->First) * Rows->RowHeight + Plan()->Columns()->HeaderHeight;
}

bool TRow::IsVisible() const
{
    return Rows->First <= Index && Index <= Rows->Last;
}

// The bar moved by offset days, with the work itself unchanged. A milestone reaches one day past
// Stop. With rows of 20 and Inset 4 it spans y + 5 to y + 15.
TRect TWork::GetRect(int offset) const
{
    TPlan* plan = Row->Plan();
    const TRows& rows = plan->Rows;
    int y = plan->RowToY(Row->Index);
    TRect r;
    r.Left = plan->DayToX(offset + Start, true) - 1;
    r.Right = plan->DayToX(offset + (IsMilestone() ? Stop + 1 : Stop), true);
    r.Top = y + rows.Inset / 2 + 3;
    r.Bottom = y + rows.RowHeight - rows.Inset / 2 - 3;
    return r;
}

TPoint TWork::AnchorPoint(TLinkType edge) const
{
    TPlan* plan = Row->Plan();
    return TPoint(plan->DayToX(edge == ltStop ? Stop : Start, true) - 1, Row->Top() + plan->Rows.RowHeight / 2);
}

bool TWork::IsVisible() const
{
    const TDays& days = Row->Plan()->Days;
    return !(days.Last < Start || Stop < days.First);
}

TWork* TRow::WorkAt(int x)
{
    TPlan* plan = Plan();
    for (TWork& work : Works) {
        // The reach beyond the bar: 2 pixels, 20 for the selected work, and half a row more for a
        // milestone, so 12 with rows of 20. Where works overlap, the earlier one in the list wins.
        int m = &work == plan->SelectedWork() ? 20 : 2;
        if (work.IsMilestone())
            m += Rows->RowHeight / 2;
        if (plan->DayToX(work.Start, false) - m < x && x < plan->DayToX(work.Stop, false) + m)
            return &work;
    }
    return nullptr;
}

TEdgeHit TRow::NearestEdge(int x, bool only_selected)
{
    TPlan* plan = Plan();
    TEdgeHit best;
    for (TWork& work : Works) {
        if (only_selected && &work != plan->SelectedWork())
            continue;
        for (int edge = 0; edge < 2; ++edge) {
            int distance = std::abs(x - plan->DayToX(edge == 0 ? work.Start : work.Stop, false));
            // The first work is taken at any distance; later ones must be strictly nearer, so a
            // tie keeps the earlier work and its start edge.
            if (!best.Work || distance < best.Distance) {
                best.Work = &work;
                best.Distance = distance;
                best.Edge = edge;
            }
        }
    }
    return best;
}

// Refines the nearest edge into a hit: Edge 0 for the start, 1 for the stop, 2 for the body, or an
// empty result. Mode 1 considers the selected work alone, mode 2 catches edges within 60 pixels.
TEdgeHit TRow::HitWork(int x, int mode)
{
    TEdgeHit hit = NearestEdge(x, mode == 1);
    if (!hit.Work)
        return hit;
    TPlan* plan = Plan();
    TWork& work = *hit.Work;
    int left = plan->DayToX(work.Start, false);
    int right = plan->DayToX(work.Stop, false);
    // A bar of up to 60 pixels gives each edge a third, so the middle stays free for the body: a
    // width of 30 makes three parts of 10.
    int grab;
    if (mode == 2)
        grab = 60;
    else if (work.IsMilestone() || right - left > 60)
        grab = 20;
    else
        grab = (right - left) / 3;
    if (work.Kind != 1 && hit.Distance < grab)
        return hit;
    if (left < x && x < right) {
        hit.Edge = 2;
        return hit;
    }
    return TEdgeHit();
}

bool TRow::HasPlainWork() const
{
    return std::any_of(Works.begin(), Works.end(), [](const TWork& work) { return work.Kind == 0; });
}

// --- ranges -------------------------------------------------------------

void TRange::UpdateScrollBar()
{
    BarPosition = First;
    BarMin = GetMin();
    BarMax = GetMax();
    BarPage = Last - First + 1;
    ScrollVisible = BarMax >= BarPage;
    if (!Plan->HandleAllocated())
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = BarMin;
    info.nMax = BarMax;
    // Last falls below First when the area has no room left, and a negative page would turn into a
    // huge unsigned number.
    info.nPage = static_cast<UINT>(std::max(BarPage, 0));
    info.nPos = BarPosition;
    SetScrollInfo(Plan->Handle(), Bar, &info, TRUE);
}

void TRange::Scroll(int code, int position)
{
    int value = BarPosition;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    if (Plan->HandleAllocated() && GetScrollInfo(Plan->Handle(), Bar, &info))
        value = info.nPos;
    int page = Last - First + 1;
    switch (code) {
    case SB_LINEUP: value -= Step; break;
    case SB_LINEDOWN: value += Step; break;
    case SB_PAGEUP: value -= page; break;
    case SB_PAGEDOWN: value += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: value = position; break;
    case SB_TOP: value = GetMin(); break;
    case SB_BOTTOM: value = GetMax(); break;
    default: break;
    }
    // The upper limit keeps a full page in view: with a maximum of 100 and 10 to 29 shown it is
    // 100 + 10 - 29 = 81. The minimum is applied last so that it wins when the range is shorter
    // than a page.
    value = std::min(value, GetMax() + First - Last);
    value = std::max(value, GetMin());
    SetPosition(value);
    Plan->HideCellHint();
}

TDays::TDays(TPlan* plan)
    : TRange(plan, 0)
{
    Margin = std::max(DayWidth, 20);
}

void TDays::Update()
{
    if (First < Start)
        First = Start;
    int width = Plan->PlanClientWidth() - Plan->Columns()->Total - Margin;
    auto compute_last = [&] { Last = floor_div(static_cast<long long>(width) * Step, DayWidth) + First; };
    compute_last();
    // Past the end the view slides back by the overshoot, though not before Start. With room for
    // 20 days, First 90 and Stop 100, Last is 110, so First becomes 80 and Last 100.
    if (Stop < Last) {
        First = std::max(First + Stop - Last, Start);
        compute_last();
    }
    UpdateScrollBar();
    Plan->InvalidatePlan();
}

void TDays::SetMin(int value)
{
    First += value - Start;
    Start = value;
    Update();
}

void TDays::SetMax(int value)
{
    if (Stop == value)
        return;
    Stop = value;
    Update();
}

void TDays::SetPosition(int value)
{
    if (First == value)
        return;
    First = value;
    Update();
}

TRows::~TRows()
{
    Clear();
}

TRow* TRows::Add(Smp_Node_Ex* node)
{
    auto* row = new TRow;
    row->Node = node;
    row->Rows = this;
    row->Index = Count();
    Items.push_back(row);
    Map[node] = row->Index;
    return row;
}

// Frees the rows together with their works, so pointers to either must be dropped by then, as
// SetTree does.
void TRows::Clear()
{
    Map.clear();
    for (TRow* row : Items)
        delete row;
    Items.clear();
}

void TRows::Update()
{
    int height = Plan->PlanClientHeight() - Plan->Columns()->HeaderHeight;
    Last = floor_div(height, RowHeight) + First;
    // At the end of the list Last becomes Count, one past the last index, and First moves back by
    // the same amount, but not below 0: 12 rows with First 5 and Last 15 give 2 and 12.
    if (GetMax() - GetMin() < Last) {
        First = std::max(0, Count() + First - Last);
        Last = Count();
    }
    UpdateScrollBar();
    Plan->InvalidateColumns();
    Plan->InvalidatePlan();
}

void TRows::SetPosition(int value)
{
    if (First == value)
        return;
    First = value;
    Update();
}

// --- links --------------------------------------------------------------

TColor TLink::DrawColor() const
{
    // The order of the tests is the ranking: an error hides a selection, and a selection hides
    // critical. TColor keeps red in its low byte, so 0x0000FF is pure red.
    if (Error)
        return static_cast<TColor>(0x0000FF);
    if (Selected && Plan)
        return static_cast<TColor>(shift_color(Plan->Colors()->FocusGradientMid(), -10));
    if (Critical)
        return static_cast<TColor>(0x1E2DFF);
    return Color;
}

TLinks::~TLinks()
{
    for (TLink* link : Items)
        delete link;
}

TLink* TLinks::Add(TLink* link)
{
    link->Plan = Plan;
    Items.push_back(link);
    return link;
}

void TLinks::Clear()
{
    for (TLink* link : Items)
        delete link;
    Items.clear();
    if (Plan)
        Plan->selected_link_ = nullptr;
}

// Marks the links that start or end at work and unmarks the others; null unmarks all. A link
// selected on its own is dropped in either case.
void TLinks::Select(TWork* work)
{
    for (TLink* link : Items) {
        bool selected = work && (link->FirstWork == work || link->SecondWork == work);
        if (selected != link->Selected) {
            link->Selected = selected;
            Plan->InvalidatePlan();
        }
    }
    Plan->selected_link_ = nullptr;
}

TLink* TLinkButtons::LinkAt(int x, int y) const
{
    for (const TLinkButton& button : Items) {
        const TRect& r = button.Rect;
        if (r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom)
            return button.Link;
    }
    return nullptr;
}

// --- columns ------------------------------------------------------------

TColumn::TColumn(TCollection* collection)
    : TCollectionItem(collection)
{
}

TColumns* TColumn::Columns() const
{
    return static_cast<TColumns*>(Collection());
}

std::wstring TColumn::GetDisplayName() const
{
    return caption_;
}

// A new caption or mask resets the width, so a width of one's own has to be set afterwards.
void TColumn::SetCaption(const std::wstring& value)
{
    caption_ = value;
    RestoreDefaultWidth();
}

void TColumn::SetMask(const std::wstring& value)
{
    mask_ = value;
    RestoreDefaultWidth();
}

void TColumn::RestoreDefaultWidth()
{
    int width = DefaultWidth;
    if (width == 0) {
        TColumns* columns = Columns();
        TCanvas* canvas = columns && columns->Plan() ? columns->Plan()->Bitmap()->Canvas() : nullptr;
        // Measures without drawing: starting from an empty rectangle, word wrap makes the result
        // as wide as the widest word. Without a canvas it gives 0, and the column gets just the 4
        // pixels added below.
        auto measure = [canvas](const std::wstring& text) {
            if (!canvas || text.empty())
                return 0;
            TRect r(0, 0, 0, 0);
            std::wstring copy = text;
            canvas->TextRect(r, copy, TTextFormat{tfCalcRect, tfWordBreak, tfNoPrefix});
            return r.Width();
        };
        width = std::max(measure(caption_), measure(mask_)) + 4;
    }
    SetWidth(width);
}

void TColumn::SetWidth(int value)
{
    // Uses the old width_, so it comes before the assignment. Hidden columns have no share in
    // Total; SetVisible adds or removes theirs.
    if (visible_ && Columns())
        Columns()->Total += value - width_;
    width_ = value;
    Changed(false);
}

void TColumn::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    if (Columns())
        Columns()->Total += value ? width_ : -width_;
    Changed(false);
}

void TColumn::SetDrawTree(bool value)
{
    if (draw_tree_ == value)
        return;
    draw_tree_ = value;
    Changed(false);
}

TColumn* TColumn::NextVisible() const
{
    TColumns* columns = Columns();
    for (int i = Index() + 1; i < columns->Count(); ++i)
        if (columns->Item(i)->Visible())
            return columns->Item(i);
    return nullptr;
}

TColumn* TColumn::PrevVisible(bool all) const
{
    TColumns* columns = Columns();
    int bound = all ? 0 : columns->FixedCount;
    for (int i = Index() - 1; i >= bound; --i)
        if (columns->Item(i)->Visible())
            return columns->Item(i);
    return nullptr;
}

TColumns::TColumns(TPlan* plan)
    : TOwnedCollection(plan, CollectionItemClass<TColumn>()), plan_(plan)
{
}

TColumn* TColumns::FirstVisible(bool all) const
{
    for (int i = all ? 0 : FixedCount; i < Count(); ++i)
        if (Item(i)->Visible())
            return Item(i);
    return nullptr;
}

TColumn* TColumns::LastVisible(bool all) const
{
    int bound = all ? 0 : FixedCount;
    for (int i = Count() - 1; i >= bound; --i)
        if (Item(i)->Visible())
            return Item(i);
    return nullptr;
}

// Lays the visible columns side by side: widths 50, hidden 30 and 70 give Left 0 and 50 and Total
// 120. The item passed is ignored, since a new width moves the columns after it.
void TColumns::Update(TCollectionItem*)
{
    int left = 0;
    for (int i = 0; i < Count(); ++i) {
        TColumn* column = Item(i);
        if (!column->Visible())
            continue;
        column->Left = left;
        left += column->Width();
    }
    // Set before Days.Update, which subtracts Total to find the width left for the days.
    Total = left;
    if (plan_) {
        plan_->Days.Update();
        plan_->InvalidateColumns();
    }
}

// --- the plan -----------------------------------------------------------

TPlan::TPlan(TComponent* owner)
    : TCustomControl(owner), Days(this), Rows(this), Links(this)
{
    // The shared pens of the tree lines and links live while any plan does.
    qd_drawing_init();
    SetControlStyle(ControlStyle() | csOpaque | csFramed | csCaptureMouse | csDoubleClicks);
    SetParentColor(false);
    SetColor(clWhite);
    SetBorderWidth(1);
    colors_ = std::make_unique<QD_Colors>();
    // The handler reaches InvalidateColumns, which reads columns_, so no colour may change until
    // columns_ is made below.
    colors_->OnChange = [this](TObject* sender) { colors_changed(sender); };
    bitmap_ = std::make_unique<TBitmap>();
    columns_ = std::make_unique<TColumns>(this);
    hint_ = std::make_unique<THint>(nullptr);
    colors_->get_gradient_colors(gradient_high_, gradient_low_);
    strong_line_ = static_cast<TColor>(shift_color(colors_->GradientHi(), -15));
    light_line_ = colors_->GradientHi();
}

// The columns are saved while they still exist, and the shared pens are released last, to match
// qd_drawing_init in the constructor.
TPlan::~TPlan()
{
    if (!ColumnSetName.empty())
        columns_->SaveToRegistry(ColumnSetName);
    hint_.reset();
    Links.Clear();
    Rows.Clear();
    columns_.reset();
    qd_drawing_fini();
}

void TPlan::colors_changed(TObject*)
{
    colors_->get_gradient_colors(gradient_high_, gradient_low_);
    strong_line_ = static_cast<TColor>(shift_color(colors_->GradientHi(), -15));
    light_line_ = colors_->GradientHi();
    InvalidateColumns();
    InvalidatePlan();
}

void TPlan::SetColors(QD_Colors* value)
{
    colors_->Assign(value);
}

void TPlan::SetColumns(TColumns* value)
{
    columns_->Assign(value);
}

void TPlan::SetOptions(TOptions value)
{
    options_ = value;
    InvalidatePlan();
}

void TPlan::SetPopup(int index, TPopupMenu* menu)
{
    popups_[index] = menu;
    // Asks to be told when the menu is destroyed, so that Notification can drop the pointer to it.
    if (menu)
        menu->FreeNotification(this);
}

void TPlan::SetImages(TCustomImageList* value)
{
    images_ = value;
    if (value)
        value->FreeNotification(this);
    InvalidateColumns();
    InvalidatePlan();
}

void TPlan::SetCheckImages(TCustomImageList* value)
{
    check_images_ = value;
    if (value)
        value->FreeNotification(this);
}

void TPlan::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    for (TPopupMenu*& popup : popups_)
        if (static_cast<TComponent*>(popup) == component)
            popup = nullptr;
    if (static_cast<TComponent*>(images_) == component)
        images_ = nullptr;
    if (static_cast<TComponent*>(check_images_) == component)
        check_images_ = nullptr;
}

void TPlan::SetTree(Smp_Node_Ex* first)
{
    first_node_ = first;
    updating_ = true;
    // The rows are about to be deleted, so the current row is remembered by node and data and the
    // selected work by its Tag. The old node is read here and must still be alive.
    Smp_Node_Ex* remembered = current_row_ ? current_row_->Node : nullptr;
    void* remembered_data = remembered ? remembered->data : nullptr;
    // Tag 0 stands for no work, so a selected work with that tag is not found again.
    int remembered_tag = selected_work_ ? selected_work_->Tag : 0;
    selected_work_ = nullptr;
    current_row_ = nullptr;
    marker_day_ = -1;
    Rows.Clear();
    Links.Clear();
    if (first) {
        for (Smp_Node* walk = first; walk; walk = walk->next_visible()) {
            auto* node = static_cast<Smp_Node_Ex*>(walk);
            bool visible = true;
            if (OnGetNodeVisible)
                OnGetNodeVisible(this, node, visible);
            if (!visible)
                continue;
            TRow* row = Rows.Add(node);
            if (OnGetWorks)
                OnGetWorks(this, row);
            // Follows the handler that fills the list. From here on works are referred to by
            // address, so they must not move within Works.
            for (TWork& work : row->Works)
                work.Row = row;
            // A rebuilt tree may carry the same data in new nodes; equal data then identifies the
            // row, while null data is no match.
            bool same = node == remembered || (remembered_data && node->data == remembered_data);
            if (same) {
                current_row_ = row;
                if (remembered_tag != 0) {
                    auto found = std::find_if(row->Works.begin(), row->Works.end(),
                                              [&](const TWork& work) { return work.Tag == remembered_tag; });
                    selected_work_ = found != row->Works.end() ? &*found : nullptr;
                }
            }
        }
        if (!current_row_ && Rows.Count() > 0)
            current_row_ = Rows.Item(0);
        if (!current_column_ && !selected_work_)
            current_column_ = columns_->FirstVisible(false);
        // Asked after the loop, because a link may join works of different rows. Plan is set again
        // for links the handler put straight into Items.
        if (OnGetLinks) {
            OnGetLinks(this, &Links);
            for (TLink* link : Links.Items)
                link->Plan = this;
            Links.Select(selected_work_);
        }
    }
    updating_ = false;
    // Runs for a null first as well, so that an emptied plan gets its scroll range and picture
    // renewed.
    Rows.Update();
}

// DayWidth pixels stand for Step days: with 20 and 7, Total 200 and Margin 20, the day 7 after
// First lies at 7 * 20 / 7 + 220 = 240. clamp keeps distant days within Margin pixels of the day
// area.
int TPlan::DayToX(int day, bool clamp) const
{
    long long x = static_cast<long long>(day - Days.First) * Days.DayWidth / Days.Step + columns_->Total + Days.Margin;
    if (clamp)
        x = std::clamp<long long>(x, columns_->Total - Days.Margin, client_width_ + Days.Margin);
    return static_cast<int>(x);
}

// Reverses DayToX, rounding down: with DayWidth 20, Step 1, Total 200, Margin 20 and First 10, x
// 225 gives day 10 and x 219 day 9.
int TPlan::XToDay(int x) const
{
    return floor_div(static_cast<long long>(x - columns_->Total - Days.Margin) * Days.Step, Days.DayWidth) + Days.First;
}

int TPlan::RowToY(int row) const
{
    int y = columns_->HeaderHeight + (row - Rows.First) * Rows.RowHeight;
    return std::clamp(y, columns_->HeaderHeight - 10, client_height_ + 10);
}

int TPlan::YToRow(int y) const
{
    return floor_div(y - columns_->HeaderHeight, Rows.RowHeight) + Rows.First;
}

TRow* TPlan::RowAt(int y) const
{
    int row = YToRow(y);
    if (row >= Rows.First && row < Rows.Count())
        return Rows.Item(row);
    return nullptr;
}

TColumn* TPlan::ColumnAt(int x) const
{
    if (x > columns_->Total)
        return nullptr;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->Item(i);
        // Both sides are inclusive, so on a shared border the left column wins.
        if (column->Visible() && column->Left <= x && x <= column->Left + column->Width())
            return column;
    }
    return nullptr;
}

Smp_Node_Ex* TPlan::NodeAt(int row) const
{
    if (row >= 0 && row < Rows.Count())
        return Rows.Item(row)->Node;
    return nullptr;
}

bool TPlan::IsWorkingDay(int day)
{
    if (OnWorkingDay)
        return OnWorkingDay(this, day);
    return plan_default_working_day(StartDate, day);
}

int TPlan::Weekday(int day) const
{
    return plan_weekday(StartDate, day);
}

void TPlan::InvalidateBetween(TPoint a, TPoint b)
{
    TRect r(std::min(a.x, b.x) - 5, std::min(a.y, b.y) - 5, std::max(a.x, b.x) + 5, std::max(a.y, b.y) + 5);
    if (HandleAllocated())
        invalidate(Handle(), r);
}

void TPlan::InvalidateAround(TPoint point, int r)
{
    TRect rect(point.x - r, point.y - r, point.x + r, point.y + r);
    if (HandleAllocated())
        invalidate(Handle(), rect);
}

void TPlan::InvalidateColumns()
{
    dirty_ = true;
    TRect r(0, 0, columns_->Total, client_height_);
    if (HandleAllocated())
        invalidate(Handle(), r);
}

void TPlan::InvalidatePlan()
{
    dirty_ = true;
    // columns_ can be null while the plan is being built or destroyed; the area then starts at 0.
    TRect r(columns_ ? columns_->Total : 0, 0, client_width_, client_height_);
    if (HandleAllocated())
        invalidate(Handle(), r);
}

void TPlan::InvalidateRow(const TRow* row, bool days_only)
{
    if (!row || !HandleAllocated())
        return;
    int top = row->Top();
    TRect r = days_only ? TRect(columns_->Total, top, client_width_, top + Rows.RowHeight)
                        : TRect(0, top - 1, client_width_, top + Rows.RowHeight);
    invalidate(Handle(), r);
}

void TPlan::InvalidateWork(const TWork* work)
{
    if (work && work->Row && work->Row->IsVisible() && work->IsVisible())
        InvalidatePlan();
}

void TPlan::Resize()
{
    // The scroll bars take their strips off the client area.
    client_width_ = ClientWidth();
    client_height_ = ClientHeight();
    if (HandleAllocated()) {
        SCROLLBARINFO bar;
        // rgstate[0] describes the bar as a whole; a hidden one takes no space and is not
        // subtracted.
        if (GetScrollBarInfo(Handle(), OBJID_VSCROLL, &bar) && !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE))
            client_width_ -= bar.rcScrollBar.right - bar.rcScrollBar.left;
        if (GetScrollBarInfo(Handle(), OBJID_HSCROLL, &bar) && !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE))
            client_height_ -= bar.rcScrollBar.bottom - bar.rcScrollBar.top;
    }
    // The bitmap grows but never shrinks here, so a window made smaller and then larger again
    // needs no new one.
    if (bitmap_->Width() < client_width_ || bitmap_->Height() < client_height_)
        bitmap_->SetSize(std::max(bitmap_->Width(), client_width_), std::max(bitmap_->Height(), client_height_));
    Rows.Update();
    Days.Update();
    TCustomControl::Resize();
}

}  // namespace QD
