// TControl: bounds, alignment and anchors, texts, colours and fonts, and the
// messages that become its mouse virtuals and events.
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

// Holds a control's state and turns messages into calls on it. Setters such as SetText and
// SetEnabled store the new value first, then call Perform, which builds a TMessage and passes it
// through the replaceable WindowProc to WndProc; mouse input follows the same path and ends in
// virtuals that fire the On... events. SetBounds is where new bounds are constrained, stored and
// followed by a realign of the parent. Colour, font and hint setting can follow the parent, each
// guarded by a flag that an explicit assignment clears. A control here has no window of its own,
// so painting and coordinates go through parent_.
TShiftState KeysToShiftState(WPARAM keys)
{
    // Only the buttons and modifiers packed into the message are read here, so they describe the
    // moment the message was made.
    TShiftState s;
    if (keys & MK_SHIFT) s << ssShift;
    if (keys & MK_CONTROL) s << ssCtrl;
    if (keys & MK_LBUTTON) s << ssLeft;
    if (keys & MK_RBUTTON) s << ssRight;
    if (keys & MK_MBUTTON) s << ssMiddle;
    // The MK_ flags have no bit for Alt, so it is read from the key state; a negative result means
    // the key is down.
    if (GetKeyState(VK_MENU) < 0) s << ssAlt;
    return s;
}

// Key messages carry Alt in bit 29 of their data, but not Shift or Ctrl, which have to come from
// the key state.
TShiftState KeyDataToShiftState(LPARAM keyData)
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
    if (keyData & 0x20000000) s << ssAlt;
    return s;
}

// For callers with no message at hand: modifiers and mouse buttons alike come from GetKeyState.
TShiftState KeyboardStateToShiftState()
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s << ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0) s << ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) s << ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) s << ssMiddle;
    return s;
}

// Constraints ---------------------------------------------------------------------

void TSizeConstraints::changed()
{
    if (OnChange)
        OnChange(this);
}

// Negative limits become 0, which for a maximum means no limit. An unchanged value does not
// notify, so setting a limit twice causes one resize at most.
#define CONSTRAINT_SETTER(Name, field) \
    void TSizeConstraints::Name(int v) \
    {                                  \
        if (v < 0) v = 0;              \
        if (v != field) {              \
            field = v;                 \
            changed();                 \
        }                              \
    }
CONSTRAINT_SETTER(SetMinWidth, min_w_)
CONSTRAINT_SETTER(SetMinHeight, min_h_)
CONSTRAINT_SETTER(SetMaxWidth, max_w_)
CONSTRAINT_SETTER(SetMaxHeight, max_h_)
#undef CONSTRAINT_SETTER

void TSizeConstraints::apply(int& width, int& height) const
{
    // Maxima go first so that a minimum wins when the two conflict: with a maximum of 100 and a
    // minimum of 150, a width of 120 becomes 100 and then 150.
    if (max_w_ > 0 && width > max_w_) width = max_w_;
    if (max_h_ > 0 && height > max_h_) height = max_h_;
    if (width < min_w_) width = min_w_;
    if (height < min_h_) height = min_h_;
}

// Copies all four limits before notifying once, so the owner never resizes against a half-copied
// set. A source of another type is left to the base class.
void TSizeConstraints::Assign(TPersistent* source)
{
    if (auto* s = dynamic_cast<TSizeConstraints*>(source)) {
        min_w_ = s->min_w_;
        min_h_ = s->min_h_;
        max_w_ = s->max_w_;
        max_h_ = s->max_h_;
        changed();
        return;
    }
    TPersistent::Assign(source);
}

// TControl --------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // Messages sent with Perform go through this function object, so replacing it lets other code
    // see them before WndProc.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // A font change made from outside ends inheritance from the parent. setting_font_ is true
    // while parent_font_changed copies the parent's font, and then the link is kept.
    font_.OnChange = [this](TObject*) {
        if (!setting_font_)
            parent_font_ = false;
        Perform(CM_FONTCHANGED, 0, 0);
    };
    // Setting the current bounds again is enough to apply new limits, since SetBounds clamps
    // before it compares.
    constraints_.OnChange = [this](TObject*) { SetBounds(left_, top_, width_, height_); };
}

TControl::~TControl()
{
    // The callbacks capture this and would call into a control that is being torn down, so they
    // are cut before anything else happens.
    font_.OnChange = nullptr;
    constraints_.OnChange = nullptr;
    if (parent_)
        parent_->RemoveControl(this);
}

// The new size is clamped, offered to CanResize, and stored only if something differs. That last
// test also stops layout passes that set the same bounds again from triggering further realigns.
void TControl::SetBounds(int left, int top, int width, int height)
{
    // ConstrainedResize works with local copies, so the stored constraints stay as they were.
    int minw = constraints_.MinWidth(), minh = constraints_.MinHeight();
    int maxw = constraints_.MaxWidth(), maxh = constraints_.MaxHeight();
    ConstrainedResize(minw, minh, maxw, maxh);
    if (maxw > 0 && width > maxw) width = maxw;
    if (maxh > 0 && height > maxh) height = maxh;
    // The minimum is applied after the maximum and so overrides it; the 0 keeps a negative request
    // from being stored.
    width = std::max({width, minw, 0});
    height = std::max({height, minh, 0});
    // A refusal drops the whole call, the new position included. A pure move does not ask.
    if ((width != width_ || height != height_) && !CanResize(width, height))
        return;
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Must be worked out before the fields are overwritten, or it would come out false.
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Anchor distances are renewed before the parent realigns, so a layout pass that reads them
    // finds values that fit the new bounds.
    update_anchor_rules();
    bounds_changed(resized);
}

void TControl::bounds_changed(bool resized)
{
    Invalidate();
    if (parent_)
        parent_->Realign();
    // While the control is being loaded, size changes are stored without firing OnResize.
    if (resized && !HasState(csLoading))
        Resize();
}

// Stores the distances to the parent's four edges, so Right and Bottom are gaps and not
// coordinates. In a 400 by 300 client area, a control at (10, 20) sized 100 by 50 gives 10, 20,
// 290 and 230.
void TControl::update_anchor_rules()
{
    if (!parent_)
        return;
    TRect pc = parent_->ClientRect();
    anchor_parent_size_ = TSize(pc.Width(), pc.Height());
    anchor_rules_ = TRect(left_, top_, pc.Width() - (left_ + width_), pc.Height() - (top_ + height_));
}

TRect TControl::ClientRect()
{
    return TRect(0, 0, width_, height_);
}

void TControl::SetClientSize(int w, int h)
{
    TRect c = ClientRect();
    // The difference between outer and client size is kept: an outer width of 120 with a client
    // width of 116 and a request for 200 gives 204.
    SetBounds(left_, top_, width_ - c.Width() + w, height_ - c.Height() + h);
}

void TControl::SetClientWidth(int w)
{
    SetClientSize(w, ClientRect().Height());
}

void TControl::SetClientHeight(int h)
{
    SetClientSize(ClientRect().Width(), h);
}

// Climbs the parent chain and adds this control's offset on the way back; a control with no parent
// counts its own position as the origin.
TPoint TControl::ClientOrigin()
{
    if (!parent_)
        return TPoint(left_, top_);
    TPoint p = parent_->ClientOrigin();
    return TPoint(p.x + left_, p.y + top_);
}

TPoint TControl::ClientToScreen(const TPoint& p)
{
    TPoint o = ClientOrigin();
    return TPoint(p.x + o.x, p.y + o.y);
}

TPoint TControl::ScreenToClient(const TPoint& p)
{
    TPoint o = ClientOrigin();
    return TPoint(p.x - o.x, p.y - o.y);
}

TPoint TControl::ClientToParent(const TPoint& p, TWinControl* parent)
{
    TPoint r = p;
    TControl* c = this;
    // Null stands for the direct parent. If the given parent is not an ancestor, the loop runs to
    // the top of the chain and adds every offset up to there.
    if (!parent)
        parent = parent_;
    while (c && c != parent) {
        r.x += c->left_;
        r.y += c->top_;
        c = c->parent_;
    }
    return r;
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    // These five alignments replace the anchors with left and top; other values leave them alone.
    if (align == alLeft || align == alRight || align == alTop || align == alBottom || align == alClient)
        anchors_ = TAnchors{akLeft, akTop};
    if (parent_)
        parent_->Realign();
}

void TControl::SetAnchors(TAnchors anchors)
{
    anchors_ = anchors;
    // Distances are measured from where the control stands now, so changing anchors does not
    // itself move it.
    update_anchor_rules();
}

void TControl::SetAutoSize(bool value)
{
    if (value != auto_size_) {
        auto_size_ = value;
        if (value)
            AdjustSize();
    }
}

void TControl::SetVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    // The message goes out after visible_ has changed, so its handlers see the new state.
    Perform(CM_VISIBLECHANGED, value, 0);
    if (auto* w = dynamic_cast<TWinControl*>(this))
        w->update_showing();
    else
        Invalidate();
    if (parent_) {
        parent_->Realign();
        // Once visible_ is false the control's own Invalidate returns at once, so the parent has
        // to repaint the area it leaves behind.
        if (!value)
            parent_->Invalidate();
    }
}

void TControl::Show()
{
    // The parent is asked first, and even when the control is already visible, since the parent
    // may need to act to bring it into view.
    if (parent_)
        parent_->ShowControl(this);
    SetVisible(true);
}

void TControl::Hide()
{
    SetVisible(false);
}

// True only when this control and its parents are visible; a control without a parent is not
// showing.
bool TControl::Showing() const
{
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent == this)
        throw EInvalidOperation(L"A control cannot have itself as its parent");
    // parent_ is not assigned here: RemoveControl and InsertControl do the bookkeeping. Leaving
    // the old parent first keeps the control out of two child lists at once.
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

void TControl::BringToFront()
{
    if (!parent_)
        return;
    auto& list = parent_->controls_;
    // The end of the parent's list is the front and its start the back. The erase relies on a
    // control with a parent being in that parent's list, since erasing end() is undefined.
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        w->place_window();
    Invalidate();
}

void TControl::SendToBack()
{
    if (!parent_)
        return;
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        w->place_window();
    Invalidate();
}

void TControl::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        parent_color_ = false;
        Perform(CM_COLORCHANGED, 0, 0);
    } else {
        // Choosing the colour the control already has still counts as an explicit choice, so it
        // stops following the parent.
        parent_color_ = false;
    }
}

void TControl::SetParentColor(bool value)
{
    if (value == parent_color_)
        return;
    parent_color_ = value;
    // Turning inheritance on takes the parent's colour at once; turning it off keeps the current
    // one.
    if (value)
        parent_color_changed();
}

void TControl::parent_color_changed()
{
    if (parent_color_ && parent_ && color_ != parent_->color_) {
        // Written directly because SetColor would clear parent_color_ and end the inheritance
        // being served here.
        color_ = parent_->color_;
        Perform(CM_COLORCHANGED, 0, 0);
    }
}

void TControl::SetParentFont(bool value)
{
    if (value == parent_font_)
        return;
    parent_font_ = value;
    if (value)
        parent_font_changed();
}

void TControl::parent_font_changed()
{
    if (parent_font_ && parent_ && !(font_ == parent_->font_)) {
        // Assign may fire the font's OnChange; the flag tells that callback that the change was
        // inherited, so parent_font_ survives.
        setting_font_ = true;
        font_.Assign(parent_->font_);
        setting_font_ = false;
    }
}

std::wstring TControl::GetText() const
{
    return text_;
}

void TControl::SetText(const std::wstring& text)
{
    if (text == text_)
        return;
    text_ = text;
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool value)
{
    show_hint_ = value;
    parent_show_hint_ = false;
}

void TControl::SetParentShowHint(bool value)
{
    parent_show_hint_ = value;
    // The parent's value is copied now, and again when CM_PARENTSHOWHINTCHANGED arrives. Turning
    // inheritance off leaves the last copy in force.
    if (value && parent_)
        show_hint_ = parent_->show_hint_;
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor != cursor_) {
        cursor_ = cursor;
        Perform(CM_CURSORCHANGED, 0, 0);
    }
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    // The old menu must be released before the pointer is overwritten. The new one is asked to
    // report its destruction, which lets Notification clear popup_menu_ before it dangles.
    if (popup_menu_)
        popup_menu_->RemoveFreeNotification(this);
    popup_menu_ = menu;
    if (menu)
        menu->FreeNotification(this);
}

UINT TControl::DrawTextBiDiModeFlags(UINT flags) const
{
    if (bidi_mode_ == bdRightToLeft || bidi_mode_ == bdRightToLeftReadingOnly)
        flags |= DT_RTLREADING;
    return flags;
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popup_menu_)
        popup_menu_ = nullptr;
}

void TControl::Invalidate()
{
    // The control draws in its parent's window, so it marks its rectangle there, in the parent's
    // client coordinates. Without a parent, or while hidden, there is nothing to mark.
    if (!parent_ || !visible_)
        return;
    if (parent_->HandleAllocated()) {
        RECT r = BoundsRect();
        InvalidateRect(parent_->Handle(), &r, FALSE);
    }
}

void TControl::Repaint()
{
    Invalidate();
    if (parent_)
        parent_->Update();
}

void TControl::Update()
{
    if (parent_)
        parent_->Update();
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    WindowProc(m);
    return m.Result;
}

TCustomForm* TControl::parent_form() const
{
    return GetParentForm(const_cast<TControl*>(this), false);
}

bool TControl::MouseCapture() const
{
    return (control_state_ & csLButtonDown) != 0;
}

void TControl::SetMouseCapture(bool value)
{
    if (value)
        control_state_ |= csLButtonDown;
    else
        control_state_ &= ~csLButtonDown;
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Bounds set during loading may have been measured against a parent whose size was not yet
    // final, so the distances are taken again.
    update_anchor_rules();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    // The general event has first say. Only if it leaves the turn unhandled does the sign of the
    // delta pick the up or down event; a delta of 0 picks neither.
    if (!handled) {
        if (wheelDelta < 0)
            handled = DoMouseWheelDown(shift, mousePos);
        else if (wheelDelta > 0)
            handled = DoMouseWheelUp(shift, mousePos);
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, shift, mousePos, handled);
    return handled;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled)
{
    if (OnContextPopup)
        OnContextPopup(this, mousePos, handled);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::Changed()
{
    Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

// Virtuals run with the capture and click state already set, and DblClick comes before MouseDown.
void TControl::handle_mouse_down(TMessage& m, TMouseButton button, bool dbl)
{
    TShiftState shift = KeysToShiftState(m.WParam);
    if (dbl)
        shift << ssDouble;
    if (button == mbLeft) {
        if (control_style_ & csCaptureMouse)
            SetMouseCapture(true);
        // Only a plain press arms a click. A double click therefore gives Click on the first
        // release and DblClick on the second press, but no second Click on the last release.
        if (!dbl && (control_style_ & csClickEvents))
            control_state_ |= csClicked;
        if (dbl && (control_style_ & csClickEvents))
            DblClick();
    }
    MouseDown(button, shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::handle_mouse_up(TMessage& m, TMouseButton button)
{
    int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    if (button == mbLeft) {
        if (control_style_ & csCaptureMouse)
            SetMouseCapture(false);
        if (control_state_ & csClicked) {
            // Disarmed before Click runs, so a handler that pumps messages cannot make the same
            // press click twice. Releasing outside cancels it: at x 90 on an 80 wide control
            // nothing is clicked.
            control_state_ &= ~csClicked;
            if (ClientRect().Contains(TPoint(x, y)))
                Click();
        }
    }
    MouseUp(button, KeysToShiftState(m.WParam), x, y);
}

// Cases that return have dealt with the message in full; those that break, and unlisted messages,
// reach DefaultHandler.
void TControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_LBUTTONDOWN: handle_mouse_down(m, mbLeft, false); return;
    case WM_LBUTTONDBLCLK: handle_mouse_down(m, mbLeft, true); return;
    case WM_RBUTTONDOWN: handle_mouse_down(m, mbRight, false); return;
    case WM_RBUTTONDBLCLK: handle_mouse_down(m, mbRight, true); return;
    case WM_MBUTTONDOWN: handle_mouse_down(m, mbMiddle, false); return;
    case WM_MBUTTONDBLCLK: handle_mouse_down(m, mbMiddle, true); return;
    case WM_LBUTTONUP: handle_mouse_up(m, mbLeft); return;
    case WM_MBUTTONUP: handle_mouse_up(m, mbMiddle); return;
    case WM_RBUTTONUP: {
        handle_mouse_up(m, mbRight);
        TPoint screen = ClientToScreen(TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)));
        // The context menu request follows the MouseUp event and carries screen coordinates, as
        // WM_CONTEXTMENU expects.
        Perform(WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
        return;
    }
    case WM_MOUSEMOVE: MouseMove(KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)); return;
    case WM_MOUSEWHEEL:
    case CM_MOUSEWHEEL: {
        TShiftState shift = KeysToShiftState(LOWORD(m.WParam));
        TPoint pos(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
        if (DoMouseWheel(shift, GET_WHEEL_DELTA_WPARAM(m.WParam), pos)) {
            m.Result = 1;
        } else if (parent_) {
            // An unhandled turn climbs to the parent with its parameters unchanged, which works
            // because the position is in screen coordinates. It stops at the first control that
            // handles it.
            m.Result = parent_->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
        }
        return;
    }
    case WM_CONTEXTMENU: {
        TPoint pos(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
        bool handled = false;
        // The handler gets client coordinates, while the popup menu and the parent get the screen
        // position.
        DoContextPopup(ScreenToClient(pos), handled);
        if (handled) {
            m.Result = 1;
            return;
        }
        if (popup_menu_ && popup_menu_->AutoPopup()) {
            // Set before Popup so that code run by the menu can tell which control it was opened
            // for.
            popup_menu_->SetPopupComponent(this);
            popup_menu_->Popup(pos.x, pos.y);
            m.Result = 1;
            return;
        }
        if (parent_) {
            m.Result = parent_->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
            return;
        }
        break;
    }
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        return;
    case CM_PARENTFONTCHANGED: parent_font_changed(); return;
    case CM_PARENTCOLORCHANGED: parent_color_changed(); return;
    case CM_PARENTSHOWHINTCHANGED:
        if (parent_show_hint_ && parent_)
            show_hint_ = parent_->show_hint_;
        return;
    case WM_SETTEXT:
        // A null pointer is accepted as an empty text.
        SetText(m.LParam ? std::wstring(reinterpret_cast<const wchar_t*>(m.LParam)) : std::wstring());
        m.Result = 1;
        return;
    case WM_GETTEXTLENGTH: m.Result = static_cast<LRESULT>(GetText().size()); return;
    case WM_GETTEXT: {
        std::wstring t = GetText();
        auto* buf = reinterpret_cast<wchar_t*>(m.LParam);
        std::size_t cap = m.WParam;
        // Also keeps cap - 1 below from wrapping round to a huge count.
        if (!buf || cap == 0) {
            m.Result = 0;
            return;
        }
        // One place is kept for the terminator, which the result does not count: "Button" with
        // room for 5 copies "Butt" and returns 4.
        std::size_t n = std::min(cap - 1, t.size());
        std::copy_n(t.c_str(), n, buf);
        buf[n] = 0;
        m.Result = static_cast<LRESULT>(n);
        return;
    }
    case CM_HITTEST: m.Result = 1; return;
    default: break;
    }
    DefaultHandler(m);
}

void TControl::DefaultHandler(TMessage& m)
{
    // The window is null because the control has none of its own.
    m.Result = DefWindowProcW(nullptr, m.Msg, m.WParam, m.LParam);
}
