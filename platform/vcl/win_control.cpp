// TWinControl: the window, children, alignment and anchors, tab order and
// focus, painting and the keyboard path of the Windows message loop.
#include "platform/vcl/control_widget.h"
#include "platform/vcl/forms.h"
#include "platform/win/device_context.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QHash>
#include <algorithm>

namespace {

// CreateWindowHandle adds an entry and handle_destroyed takes it out, so FindControl gives null
// for a widget whose control has let go of it.
QHash<QWidget*, TWinControl*>& controls_by_window()
{
    static QHash<QWidget*, TWinControl*> map;
    return map;
}

} // namespace

TWinControl* FindControl(HWND window)
{
    return controls_by_window().value(window, nullptr);
}

// The walk starts at the control itself, so a form counts as its own parent form. With top false
// it stops at the innermost form, otherwise it goes on and keeps the outermost; null when no form
// is met.
TCustomForm* GetParentForm(TControl* control, bool top)
{
    TCustomForm* found = nullptr;
    for (TControl* c = control; c; c = c->Parent())
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            found = f;
            if (!top)
                break;
        }
    return found;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // Children are not owned by their parent; they only leave it.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
    // Leave the parent while still a windowed control, so it drops this one
    // from its tab order and its form forgets it as the focused control.
    if (Parent())
        Parent()->RemoveControl(this);
    // RemoveControl has already destroyed the window of a control that had a parent, and this call
    // then returns at once. It does the work for a control without one.
    DestroyHandle();
}

// Makes the window on first use. It can still be null when called while CreateHandle is under way
// and the widget is not yet made.
HWND TWinControl::Handle()
{
    if (!widget_)
        CreateHandle();
    return widget_;
}

bool TWinControl::HandleAllocated() const
{
    return widget_ != nullptr;
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params.Caption = GetText();
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (tab_stop_)
        params.Style |= WS_TABSTOP;
    if (Visible())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (border_style_ == bsSingle)
        params.ExStyle |= WS_EX_CLIENTEDGE;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | ((ControlStyle() & csDoubleClicks) ? CS_DBLCLKS : 0);
    // Asking the parent for its handle creates the parent's window when there is none, and so on
    // outwards. parent_window_ counts only for a control without a parent.
    if (Parent())
        params.WndParent = Parent()->Handle();
    else
        params.WndParent = parent_window_;
}

void TWinControl::CreateHandle()
{
    // The creating_ test stops a second creation from within the first: CreateParams may create
    // the parent's window, whose create_children_handles then calls back into this control's
    // CreateHandle.
    if (widget_ || creating_)
        return;
    creating_ = true;
    try {
        CreateWnd();
    } catch (...) {
        // Left set, the flag would make every later CreateHandle return without a window.
        creating_ = false;
        throw;
    }
    creating_ = false;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    CreateWindowHandle(params);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    // A child needs both the style and a parent window; without either the widget becomes a window
    // of its own, and just then do the tool and topmost styles matter.
    bool child = (params.Style & WS_CHILD) && params.WndParent;
    Qt::WindowFlags flags = child ? Qt::Widget : Qt::Window;
    if (!child && (params.ExStyle & WS_EX_TOOLWINDOW))
        flags |= Qt::Tool;
    if (!child && (params.ExStyle & WS_EX_TOPMOST))
        flags |= Qt::WindowStaysOnTopHint;
    style_ = params.Style;
    ex_style_ = params.ExStyle;
    widget_ = new ControlWidget(this, params.WndParent, flags);
    // Lets a driver of the windows find the control by its name.
    widget_->setObjectName(QString::fromStdWString(Name()));
    // The entry and the window procedure are in place before the first message is sent, so
    // handlers of WM_CREATE can already find the control by its window.
    controls_by_window().insert(widget_, this);
    win::set_window_procedure(widget_, this);
    if (!child)
        widget_->setWindowTitle(QString::fromStdWString(params.Caption));
    widget_->setEnabled(Enabled());
    place_window();
    Perform(WM_CREATE, 0, 0);
    // Windows tells a new window its size as it creates it, so that what a
    // control lays out from WM_SIZE is right also when it was sized before
    // it had a window.
    TRect client = ClientRect();
    // The low word holds the width and the high word the height: a client of 300 by 200 gives 200
    // * 65536 + 300 = 13107500. The children get their windows after this, once they have been
    // laid out.
    Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    create_children_handles();
    // A child window not hidden explicitly would appear with its parent, so
    // a control that is not visible hides its new window.
    if (child)
        widget_->setVisible(Visible());
}

void TWinControl::create_children_handles()
{
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->CreateHandle();
}

// Keeps the widget in a local, since handle_destroyed clears widget_. The control has let go of
// the widget before it is deleted, so nothing reached during the delete finds it through
// FindControl.
void TWinControl::DestroyWnd()
{
    ControlWidget* w = widget_;
    if (!w)
        return;
    handle_destroyed();
    w->detach();
    delete w;
}

// Takes the windows down from the innermost child outwards, with csDestroyingHandle set meanwhile
// so that other code can tell. The controls themselves stay and can get new windows later.
void TWinControl::DestroyHandle()
{
    if (!widget_)
        return;
    control_state_ |= csDestroyingHandle;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->DestroyHandle();
    DestroyWnd();
    control_state_ &= ~csDestroyingHandle;
}

// Forgets the widget without deleting it. The loop at the end serves children that still have
// widgets, which Qt deletes along with their parent; after DestroyHandle they have none left and
// it does nothing.
void TWinControl::handle_destroyed()
{
    if (!widget_)
        return;
    win::set_window_procedure(widget_, nullptr);
    controls_by_window().remove(widget_);
    widget_ = nullptr;
    // Children's widgets go with ours.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (w->widget_) {
                w->widget_->detach();
                w->handle_destroyed();
            }
}

// Needed when something fixed at creation changes, such as the parent window. Focus is read first,
// because the widget that holds it is about to go, and given back only if the control can still
// take it.
void TWinControl::RecreateWnd()
{
    if (!widget_)
        return;
    bool focused = Focused();
    DestroyHandle();
    CreateHandle();
    update_showing();
    if (focused && CanFocus())
        SetFocus();
}

void TWinControl::SetParentWindow(HWND window)
{
    if (window == parent_window_)
        return;
    parent_window_ = window;
    // CreateParams prefers Parent() to this window, so a control with a parent needs no new window
    // here.
    if (!Parent() && widget_)
        RecreateWnd();
}

// The same width on all four sides: a border width of 3 with a single border gives 3 + 2 = 5.
TRect TWinControl::frame_widths() const
{
    int b = border_width_ + (border_style_ == bsSingle ? 2 : 0);
    return TRect(b, b, b, b);
}

// The rectangle starts as the whole widget, or the control's size when there is no widget, and the
// handlers of WM_NCCALCSIZE shrink it in place. DefaultHandler does so through inner_frame.
RECT TWinControl::client_area() const
{
    // The window asks its control where the client lies, as WM_NCCALCSIZE does.
    int w = widget_ ? widget_->width() : Width();
    int h = widget_ ? widget_->height() : Height();
    RECT r{0, 0, w, h};
    const_cast<TWinControl*>(this)->Perform(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

// Takes off only the part of the frame that lies within the widget, as place_window has already
// left the outer frame out of its size. With a frame of 5 and no outer frame, 0,0,100,50 becomes
// 5,5,95,45. The right and bottom never pass the left and top, so a tiny control gets an empty
// client, not a negative one.
void TWinControl::inner_frame(RECT& r) const
{
    TRect f = frame_widths();
    TRect o = outer_frame();
    f = TRect(f.Left - o.Left, f.Top - o.Top, f.Right - o.Right, f.Bottom - o.Bottom);
    r = RECT{r.left + f.Left, r.top + f.Top, std::max<LONG>(r.left + f.Left, r.right - f.Right),
             std::max<LONG>(r.top + f.Top, r.bottom - f.Bottom)};
}

// Always starts at 0,0. While place_window moves the widget, the size comes from the control's own
// bounds, since the widget may not have its new size yet: 300 by 200 with a frame of 5 gives 290
// by 190.
TRect TWinControl::ClientRect()
{
    if (widget_ && !widget_->placing) {
        RECT c = client_area();
        return TRect(0, 0, std::max<LONG>(0, c.right - c.left), std::max<LONG>(0, c.bottom - c.top));
    }
    TRect f = frame_widths();
    return TRect(0, 0, std::max<LONG>(0, Width() - f.Left - f.Right), std::max<LONG>(0, Height() - f.Top - f.Bottom));
}

TPoint TWinControl::client_offset() const
{
    RECT c = client_area();
    return TPoint(c.left, c.top);
}

TPoint TWinControl::ClientOrigin()
{
    if (widget_) {
        RECT c = client_area();
        QPoint p = widget_->mapToGlobal(QPoint(c.left, c.top));
        return TPoint(p.x(), p.y());
    }
    // Without a widget the origin is summed through the parents: a parent origin of 100,100, a
    // position of 10,20 and a client offset of 2,2 give 112,122.
    TPoint o = Parent() ? Parent()->ClientOrigin() : TPoint(0, 0);
    TPoint off = client_offset();
    return TPoint(o.x + Left() + off.x, o.y + Top() + off.y);
}

// Carries the control's bounds over to the widget, then reports them with WM_WINDOWPOSCHANGED. The
// message holds the control's own coordinates, not the shifted ones given to Qt.
void TWinControl::place_window()
{
    if (!widget_)
        return;
    widget_->placing = true;
    if (Parent() && widget_->parentWidget() == Parent()->widget_) {
        TPoint o = Parent()->client_offset();
        // Left and Top count from the parent's client area, but Qt counts from the corner of the
        // parent's widget, hence the offset: Left 10 in a parent with a frame of 2 goes to 12.
        // Raising the siblings in list order then leaves the last one on top.
        widget_->setGeometry(Left() + o.x, Top() + o.y, Width(), Height());
        // Z order follows the child list.
        for (TControl* c : Parent()->controls_)
            if (auto* w = dynamic_cast<TWinControl*>(c); w && w->widget_)
                w->widget_->raise();
    } else {
        // The control's bounds include the outer frame and Qt's geometry does not: Left 100 and
        // Width 400 with 8 on each side give x 108 and width 384. The size stays at least 1 by 1.
        TRect o = outer_frame();
        widget_->setGeometry(Left() + o.Left, Top() + o.Top, std::max<LONG>(1, Width() - o.Left - o.Right),
                             std::max<LONG>(1, Height() - o.Top - o.Bottom));
    }
    // Cleared before the message goes out, so a handler that asks for ClientRect gets the answer
    // of the placed widget.
    widget_->placing = false;
    WINDOWPOS pos;
    pos.hwnd = widget_;
    pos.x = Left();
    pos.y = Top();
    pos.cx = Width();
    pos.cy = Height();
    Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// With a window, WM_SIZE leads to Realign; without one it is called directly, so the layout is
// kept up before any window exists. The parent realigns too, because its other children may depend
// on these bounds.
void TWinControl::bounds_changed(bool resized)
{
    place_window();
    if (resized) {
        if (widget_) {
            TRect c = ClientRect();
            Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
        } else {
            Realign();
        }
    }
    if (Parent())
        Parent()->Realign();
    if (!resized)
        Invalidate();
}

// Every control up to the outermost must be visible, and the outermost must also have a widget
// that is on screen.
bool TWinControl::Showing() const
{
    if (!Visible())
        return false;
    if (Parent())
        return Parent()->Showing();
    return widget_ && widget_->isVisible();
}

void TWinControl::update_showing()
{
    // A control made visible late gets its window here. The other branch covers a parentless
    // control embedded in a foreign window; real top-level windows are not shown or hidden by this
    // method.
    if (Parent() && Parent()->HandleAllocated()) {
        if (Visible() && !widget_)
            CreateHandle();
        if (widget_)
            widget_->setVisible(Visible());
    } else if (!Parent() && widget_ && (widget_->windowFlags() & Qt::Window) == 0) {
        widget_->setVisible(Visible());
    }
}

void TWinControl::InsertControl(TControl* control)
{
    if (!control || control->parent_ == this)
        return;
    // The parent is set before the window is created, because CreateParams reads it to choose the
    // parent window.
    control->parent_ = this;
    controls_.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        tab_list_.push_back(w);
        if (widget_) {
            // A window made earlier belongs to another parent window, so it is dropped and made
            // anew under this one.
            if (w->widget_)
                w->DestroyHandle();
            w->CreateHandle();
        }
    }
    control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    // The anchor distances are recorded before Realign, which places anchored controls by them.
    control->update_anchor_rules();
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), TRUE);
    Realign();
    control->Invalidate();
}

// Does nothing for a control that is not a child. Otherwise it drops the pointers this control and
// its form keep to the child, destroys the child's window and only then clears its parent; the
// child object itself is not deleted.
void TWinControl::RemoveControl(TControl* control)
{
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end())
        return;
    // Has to come while the control still has its parent, whose area it covers.
    control->Invalidate();
    if (mouse_control_ == control)
        mouse_control_ = nullptr;
    if (capture_control_ == control)
        capture_control_ = nullptr;
    controls_.erase(it);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), w), tab_list_.end());
        if (TCustomForm* form = GetParentForm(this, false))
            form->control_removed(w);
        w->DestroyHandle();
    }
    control->parent_ = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), FALSE);
    Realign();
}

bool TWinControl::ContainsControl(TControl* control) const
{
    for (TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allow_disabled, bool allow_win_controls)
{
    // Goes from the last child to the first, because later ones lie and paint above earlier ones.
    // The position is in client coordinates, like the children's bounds.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
        if (windowed && !allow_win_controls)
            continue;
        if (!c->Visible() || (!c->Enabled() && !allow_disabled))
            continue;
        if (c->BoundsRect().Contains(pos))
            return c;
    }
    return nullptr;
}

// Works on a copy, as a handler may add or remove children. The first child that sets a nonzero
// Result ends the round, so Result must be 0 on entry for all to be asked.
void TWinControl::Broadcast(TMessage& message)
{
    std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        c->WindowProc(message);
        if (message.Result != 0)
            return;
    }
}

void TWinControl::SetTabStop(bool value)
{
    if (value != tab_stop_) {
        tab_stop_ = value;
        Perform(CM_TABSTOPCHANGED, 0, 0);
    }
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    auto& list = Parent()->tab_list_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent())
        return;
    auto& list = Parent()->tab_list_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The limit is taken after the control has left the list: with four siblings and order 9,
    // three remain, so it goes to index 3, the end. Negative orders go to the front.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

// Appends each child followed at once by its own descendants: children A and B, with A1 inside A,
// give A, A1, B. The list is not cleared first.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list)
{
    for (TWinControl* c : tab_list_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool check_tab_stop, bool check_parent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is chosen so that the first step lands on an end.
    // With three entries, forward goes from 2 to 0 and backward from 0 to 2.
    int start = it == list.end() ? (forward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[i];
        // Having wrapped round to current, the search has seen the others and gives null, so
        // current is never its own successor.
        if (c == current)
            break;
        if (c->CanFocus() && (!check_tab_stop || c->TabStop()) && (!check_parent || c->Parent() == this))
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool check_tab_stop)
{
    // The last argument is the reverse of check_tab_stop: a search by tab stops covers all
    // descendants, one without them only direct children.
    if (TWinControl* next = FindNextControl(current, forward, check_tab_stop, !check_tab_stop))
        next->SetFocus();
}

bool TWinControl::CanFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (!form)
        return Visible() && Enabled();
    // A hidden or disabled control on the way to the form blocks focus. The form's own state is
    // not looked at, so a control can be chosen before its form shows.
    for (TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this, false);
    // Within a form the form decides how focus moves. Only a form itself, or a control outside any
    // form, takes it directly here and throws when it cannot.
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus())
        throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
    Handle()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused()
{
    return widget_ && widget_->hasFocus();
}

void TWinControl::SetBorderWidth(int width)
{
    if (width != border_width_) {
        border_width_ = std::max(0, width);
        Perform(CM_BORDERCHANGED, 0, 0);
    }
}

void TWinControl::SetBorderStyle(TBorderStyle style)
{
    if (style != border_style_) {
        border_style_ = style;
        Perform(CM_BORDERCHANGED, 0, 0);
    }
}

void TWinControl::SetParentBackground(bool value)
{
    if (value)
        SetControlStyle(ControlStyle() | csParentBackground);
    else
        SetControlStyle(ControlStyle() & ~csParentBackground);
    Invalidate();
}

void TWinControl::SetEnabled(bool value)
{
    TControl::SetEnabled(value);
    if (widget_)
        widget_->setEnabled(value);
}

void TWinControl::EnableAlign()
{
    // Calls are counted, and only the one that brings the count to 0 realigns, and only if a
    // Realign was held back meanwhile. An extra call at 0 changes nothing.
    if (align_disabled_ > 0 && --align_disabled_ == 0 && align_pending_)
        Realign();
}

// While alignment is disabled, or the control is loading or being destroyed, the request is only
// noted in align_pending_.
void TWinControl::Realign()
{
    if (align_disabled_ > 0 || HasState(csLoading) || HasState(csDestroying)) {
        align_pending_ = true;
        return;
    }
    align_pending_ = false;
    align_children();
}

void TWinControl::align_children()
{
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(nullptr, rect);
}

void TWinControl::AlignControls(TControl*, TRect& rect)
{
    // Moving a child can call this control's Realign again through bounds_changed; with the count
    // raised that call is only noted and does not recurse.
    ++align_disabled_;
    // Anchored controls keep their distances from the edges.
    TRect client = ClientRect();
    for (TControl* c : controls_) {
        // A recorded parent size of 0 by 0 means there are no anchor distances to work from yet.
        if (c->align_ != alNone || (c->anchor_parent_size_.cx == 0 && c->anchor_parent_size_.cy == 0))
            continue;
        TAnchors a = c->anchors_;
        int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
        const TRect& r = c->anchor_rules_;
        // The rules hold distances to the client's edges. In a client 400 wide with Left 10 and
        // Right 20, both anchors stretch the control to 400 - 10 - 20 = 370; with only the right
        // one, a width of 75 stays and the left becomes 400 - 20 - 75 = 305.
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft))
                w = client.Width() - r.Left - r.Right;
            else
                l = client.Width() - r.Right - w;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop))
                h = client.Height() - r.Top - r.Bottom;
            else
                t = client.Height() - r.Bottom - h;
        }
        if (l != c->left_ || t != c->top_ || w != c->width_ || h != c->height_) {
            // The rules are put back after SetBounds, so the distances stay as first recorded and
            // do not drift over repeated resizes.
            TRect keep = c->anchor_rules_;
            TSize keep_size = c->anchor_parent_size_;
            c->SetBounds(l, t, w, h);
            c->anchor_rules_ = keep;
            c->anchor_parent_size_ = keep_size;
        }
    }
    // Aligned controls take the edges in this order, each kind in its
    // current position order.
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->align_ == kind && c->visible_)
                list.push_back(c);
        // Controls nearest the edge they align to come first, so bottom and right compare the far
        // sides in falling order. The stable sort leaves equal positions in child order.
        std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
            switch (kind) {
            case alTop: return a->top_ < b->top_;
            case alBottom: return a->top_ + a->height_ > b->top_ + b->height_;
            case alLeft: return a->left_ < b->left_;
            case alRight: return a->left_ + a->width_ > b->left_ + b->width_;
            default: return false;
            }
        });
        for (TControl* c : list) {
            int w = c->width_, h = c->height_;
            switch (kind) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                // Uses the height the control has after SetBounds, which may differ from the one
                // asked for. In a client 200 high, a top control of 30 and a bottom one of 20
                // leave 30 to 180, so left and right controls become 150 high.
                rect.Top += c->height_;
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= c->height_;
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += c->width_;
                break;
            case alRight:
                c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= c->width_;
                break;
            default:
                // The rectangle is not reduced here, so several client-aligned controls all get
                // the same remaining area.
                c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
                break;
            }
        }
    }
    // Lowered by hand and not through EnableAlign, which would answer the requests noted during
    // this pass by starting another.
    --align_disabled_;
}

void TWinControl::Invalidate()
{
    Perform(CM_INVALIDATE, 0, 0);
}

void TWinControl::Repaint()
{
    if (widget_)
        widget_->repaint();
}

void TWinControl::Update()
{
    if (widget_ && widget_->isVisible())
        widget_->repaint();
}

void TWinControl::ScrollBy(int dx, int dy)
{
    for (TControl* c : controls_)
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    Invalidate();
}

void TWinControl::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
}

// Handlers change the message in place, and the Result they leave is what the window system gets
// back.
LRESULT TWinControl::window_procedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    TMessage m;
    m.Msg = message;
    m.WParam = wParam;
    m.LParam = lParam;
    run_guarded(this, [&] { WindowProc(m); });
    return m.Result;
}

LONG_PTR TWinControl::window_long(int index) const
{
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(style_);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(ex_style_);
    default: return 0;
    }
}

LRESULT TWinControl::posted_message(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return window_procedure(message, wParam, lParam);
    // A posted key goes the way of a typed one, with the characters that
    // the keyboard state makes of it.
    run_guarded(this, [&] {
        BYTE state[256];
        GetKeyboardState(state);
        wchar_t buf[4] = {};
        UINT vk = static_cast<UINT>(wParam);
        int n = ToUnicode(vk, MapVirtualKeyW(vk, MAPVK_VK_TO_VSC), state, buf, 4, 0);
        // A negative count from ToUnicode stands for a dead key, so the text is then empty while
        // the key itself still goes on.
        key_down(static_cast<WORD>(vk), lParam, std::wstring(buf, std::max(0, n)));
    });
    return 0;
}

// The control's own surface comes first, so that children without a window appear on top of it.
void TWinControl::PaintHandler(HDC dc)
{
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

// Paints only children without a window; windowed ones paint through their own widgets. With first
// given, painting starts at that child and goes on to the end of the list.
void TWinControl::PaintControls(HDC dc, TControl* first)
{
    bool started = first == nullptr;
    for (TControl* c : controls_) {
        if (!started) {
            started = c == first;
            if (!started)
                continue;
        }
        if (dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        RECT r = c->BoundsRect();
        if (!RectVisible(dc, &r))
            continue;
        int saved = SaveDC(dc);
        POINT vp{};
        GetViewportOrgEx(dc, &vp);
        // Shifts the origin so the child draws from 0,0: an origin of 5 and Left 10 give 15. The
        // clip that follows is in the child's coordinates, so it must come after the shift. SaveDC
        // and RestoreDC keep both from reaching the next child.
        SetViewportOrgEx(dc, vp.x + c->Left(), vp.y + c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
    }
}

void TWinControl::KeyDown(WORD& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(wchar_t& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// True means the key was used up. A form with KeyPreview sees it first, and any handler may
// replace it or set it to 0; the value is written back so that later steps see the change. The
// form is skipped when it is the control itself, or it would get the key twice.
bool TWinControl::DoKeyDown(TMessage& m)
{
    TShiftState shift = KeyDataToShiftState(m.LParam);
    TCustomForm* form = GetParentForm(this);
    WORD key = static_cast<WORD>(m.WParam);
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(key, shift);
        m.WParam = key;
        if (key == 0)
            return true;
    }
    KeyDown(key, shift);
    m.WParam = key;
    return key == 0;
}

// Follows the same path as DoKeyDown, but for the character, which carries no shift state.
bool TWinControl::DoKeyPress(TMessage& m)
{
    TCustomForm* form = GetParentForm(this);
    wchar_t ch = static_cast<wchar_t>(m.WParam);
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(ch);
        m.WParam = static_cast<WPARAM>(ch);
        if (ch == 0)
            return true;
    }
    KeyPress(ch);
    m.WParam = static_cast<WPARAM>(ch);
    return ch == 0;
}

bool TWinControl::DoKeyUp(TMessage& m)
{
    TShiftState shift = KeyDataToShiftState(m.LParam);
    TCustomForm* form = GetParentForm(this);
    WORD key = static_cast<WORD>(m.WParam);
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(key, shift);
        m.WParam = key;
        if (key == 0)
            return true;
    }
    KeyUp(key, shift);
    m.WParam = key;
    return key == 0;
}

bool TWinControl::is_menu_key(TMessage& m)
{
    // Every form from the focused control outwards may own the shortcut; the
    // innermost that handles it wins, so embedded forms never compete.
    for (TControl* c = this; c; c = c->Parent())
        if (auto* f = dynamic_cast<TCustomForm*>(c))
            if (f->IsShortCut(m))
                return true;
    // The application is asked only after every enclosing form has declined.
    return Application->IsShortCut(m);
}

// True means the key was used for navigation or a dialog action; false lets it go on as ordinary
// input. The control gets its say before the form: a nonzero CM_CHILDKEY ends the matter, while
// CM_WANTSPECIALKEY or a matching WM_GETDLGCODE bit claims the key. A control answering
// DLGC_WANTTAB thus receives Tab itself.
bool TWinControl::dialog_key(TMessage& m)
{
    LRESULT mask = 0;
    switch (m.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: return false;
    }
    if (Perform(CM_CHILDKEY, m.WParam, reinterpret_cast<LPARAM>(this)) != 0)
        return true;
    if (Perform(CM_WANTSPECIALKEY, m.WParam, m.LParam) != 0)
        return false;
    if (Perform(WM_GETDLGCODE, 0, 0) & mask)
        return false;
    TCustomForm* form = GetParentForm(this);
    return form && form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0;
}

void TWinControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_SETFOCUS:
        if (TCustomForm* form = GetParentForm(this, false); form && form != this) {
            // Back from another window: no new enter. A control left for
            // another window exits when another control takes its place.
            TWinControl* left = form->take_left_control();
            // The form is told even when the same control gets focus back, before the early return
            // that leaves out CM_ENTER. Otherwise the exit of the control left behind runs before
            // the enter of this one.
            form->focused_control_changed(this);
            if (left == this)
                return;
            if (left)
                left->Perform(CM_EXIT, 0, 0);
        }
        Perform(CM_ENTER, 0, 0);
        return;
    case WM_KILLFOCUS:
        if (TCustomForm* form = GetParentForm(this, false); form && form != this && widget_) {
            QWidget* now = QApplication::focusWidget();
            // Focus that went to another window, or out of the application, is no exit yet: the
            // form notes the control and WM_SETFOCUS settles it later.
            if (!now || now->window() != widget_->window()) {
                form->focus_left_window(this);
                return;
            }
        }
        Perform(CM_EXIT, 0, 0);
        return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key that a handler set to 0 does not reach the default handling.
        if (!DoKeyDown(m))
            DefaultHandler(m);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(m))
            DefaultHandler(m);
        return;
    case WM_CHAR:
        if (!DoKeyPress(m))
            DefaultHandler(m);
        return;
    case WM_PAINT: PaintHandler(reinterpret_cast<HDC>(m.WParam)); return;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
        RECT r = ClientRect();
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        // Tells the sender that the background has been filled.
        m.Result = 1;
        return;
    }
    case WM_SIZE:
        // Children are laid out before Resize, so code run from there sees their new bounds.
        Realign();
        if (!HasState(csLoading))
            Resize();
        return;
    case CM_INVALIDATE:
        if (widget_)
            widget_->update();
        return;
    case CM_DIALOGKEY:
    // Windowed children pass the message on to their own children in the same way, so it runs down
    // the tree until one sets a Result.
    case CM_DIALOGCHAR: Broadcast(m); return;
    case CM_ENABLEDCHANGED:
        if (widget_)
            widget_->setEnabled(Enabled());
        Invalidate();
        return;
    case CM_COLORCHANGED:
        Invalidate();
        // Goes through a copy, since a child's reaction may change the child list.
        for (TControl* c : std::vector<TControl*>(controls_))
            c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        return;
    case CM_FONTCHANGED:
        Invalidate();
        for (TControl* c : std::vector<TControl*>(controls_))
            c->Perform(CM_PARENTFONTCHANGED, 0, 0);
        return;
    case CM_SHOWHINTCHANGED:
        for (TControl* c : std::vector<TControl*>(controls_))
            c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        return;
    case CM_BORDERCHANGED:
        Realign();
        Invalidate();
        return;
    case CM_TEXTCHANGED:
        // Only a top-level widget has a title to keep in step with the text.
        if (widget_ && (widget_->windowFlags() & Qt::Window))
            widget_->setWindowTitle(QString::fromStdWString(GetText()));
        Invalidate();
        return;
    case CM_CURSORCHANGED:
        if (widget_)
            widget_->update();
        return;
    default: break;
    }
    TControl::WndProc(m);
}

void TWinControl::DefaultHandler(TMessage& m)
{
    if (m.Msg == WM_NCCALCSIZE) {
        // Shrinks the caller's rectangle in place; client_area reads its answer from there.
        if (m.LParam)
            inner_frame(*reinterpret_cast<RECT*>(m.LParam));
        m.Result = 0;
        return;
    }
    if (m.Msg == WM_NCPAINT) {
        // The standard frame: a sunken edge for a single border. The rest of
        // the frame keeps the background the window system gave it.
        if (border_style_ == bsSingle) {
            // The window's context covers the frame as well as the client area, so the edge can be
            // drawn outside the latter. It must be released afterwards.
            HDC dc = GetWindowDC(widget_);
            RECT r{0, 0, Width(), Height()};
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
            ReleaseDC(widget_, dc);
        }
        m.Result = 0;
        return;
    }
    m.Result = DefWindowProcW(widget_, m.Msg, m.WParam, m.LParam);
}
