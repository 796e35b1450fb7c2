// Forms: showing, modal loop, active control, dialog keys and shortcuts.
#include "platform/vcl/actions.h"
#include "platform/vcl/control_widget.h"
#include "platform/vcl/forms.h"
#include "platform/win/activation.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>
#include <vector>

// A form starts hidden, so that it can be set up before the first show. It registers with Screen
// here, and the destructor takes it off again.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    Screen->add_form(this);
}

TCustomForm::~TCustomForm()
{
    if (modal_loop_)
        static_cast<QEventLoop*>(modal_loop_)->quit();
    Screen->remove_form(this);
    // Application must not keep a pointer to a deleted main form.
    if (Application->MainForm() == this)
        Application->SetMainForm(nullptr);
}

void TCustomForm::AfterConstruction()
{
    TWinControl::AfterConstruction();
    // OnCreate runs after the base step, outside the constructor, so an overridden DoCreate is
    // reached; a virtual call in the constructor would stop at this class. BeforeDestruction
    // mirrors the order, with OnDestroy first.
    run_guarded(this, [this] { DoCreate(); });
}

void TCustomForm::BeforeDestruction()
{
    run_guarded(this, [this] { DoDestroy(); });
    TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::SetBorderStyle(TBorderStyle style)
{
    if (style == form_border_)
        return;
    form_border_ = style;
    // The client size is saved because another border changes the frame widths; the outer size
    // gives way and the contents keep their room.
    TSize client(ClientWidth(), ClientHeight());
    if (HandleAllocated() && !Parent())
        RecreateWnd();
    SetClientSize(client.cx, client.cy);
}

// The result holds four widths, not a rectangle. An empty rectangle is grown by the frame, so left
// and top come back negative and are negated: (-8, -31, 8, 8) gives 8, 31, 8, 8. Child and
// borderless forms have no such frame.
TRect TCustomForm::outer_frame() const
{
    if (Parent() || form_border_ == bsNone)
        return TRect();
    DWORD style = WS_CAPTION;
    DWORD ex_style = 0;
    if (form_border_ == bsSizeable || form_border_ == bsSizeToolWin)
        style |= WS_THICKFRAME;
    if (form_border_ == bsToolWindow || form_border_ == bsSizeToolWin)
        ex_style |= WS_EX_TOOLWINDOW;
    RECT r{};
    AdjustWindowRectEx(&r, style, FALSE, ex_style);
    return TRect(-r.left, -r.top, r.right, r.bottom);
}

TRect TCustomForm::frame_widths() const
{
    if (Parent())
        return TWinControl::frame_widths();
    TRect o = outer_frame();
    TRect inner = TWinControl::frame_widths();
    return TRect(o.Left + inner.Left, o.Top + inner.Top, o.Right + inner.Right, o.Bottom + inner.Bottom);
}

TRect TCustomForm::ClientRect()
{
    return TWinControl::ClientRect();
}

TPoint TCustomForm::ClientOrigin()
{
    if (Parent() || HandleAllocated())
        return TWinControl::ClientOrigin();
    // Without a window the origin is worked out from the bounds: a form at (100, 50) with frame
    // widths 8 and 31 has its client area at (108, 81).
    TRect f = frame_widths();
    return TPoint(Left() + f.Left, Top() + f.Top);
}

bool TCustomForm::Showing() const
{
    if (Parent())
        return TWinControl::Showing();
    // Visible is already set while show_window is still preparing, so a top-level form counts as
    // showing only once its widget is on screen.
    return Visible() && widget() && widget()->isVisible();
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // Making the window must not show it; show_window does that after placing the form and running
    // OnShow.
    params.Style &= ~WS_VISIBLE;
    if (!Parent()) {
        params.Style &= ~WS_CHILD;
        if (form_border_ != bsNone)
            params.Style |= WS_CAPTION;
        if (border_icons_.Contains(biSystemMenu))
            params.Style |= WS_SYSMENU;
        if (form_border_ == bsSizeable || form_border_ == bsSizeToolWin)
            params.Style |= WS_THICKFRAME;
        if (form_border_ == bsToolWindow || form_border_ == bsSizeToolWin)
            params.ExStyle |= WS_EX_TOOLWINDOW;
        if (form_style_ == fsStayOnTop)
            params.ExStyle |= WS_EX_TOPMOST;
        params.WndParent = ParentWindow();
        // A form placed in a window of another control is a child of it.
        if (ParentWindow())
            params.Style |= WS_CHILD;
    }
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params)
{
    TWinControl::CreateWindowHandle(params);
    if (!(params.Style & WS_CHILD) && widget()) {
        Qt::WindowFlags flags = widget()->windowFlags();
        if (form_border_ == bsNone)
            flags |= Qt::FramelessWindowHint;
        if (form_border_ == bsDialog)
            flags |= Qt::Dialog;
        // Qt hides a widget whose window flags change and may rebuild its native window, so the
        // flags are set here, before the first show, and the position is applied again afterwards.
        widget()->setWindowFlags(flags);
        place_window();
    }
}

void TCustomForm::bounds_changed(bool resized)
{
    // Only the normal state updates these bounds, so the size of a maximized form does not replace
    // the one normal_placement reports.
    if (window_state_ == wsNormal)
        normal_bounds_ = BoundsRect();
    TWinControl::bounds_changed(resized);
}

bool TCustomForm::normal_placement(UINT& show_command, RECT& normal) const
{
    if (Parent())
        return false;
    show_command = window_state_ == wsMaximized ? 3 : window_state_ == wsMinimized ? 2 : 1;
    normal = normal_bounds_;
    return true;
}

void TCustomForm::SetWindowState(TWindowState state)
{
    // The state is stored even without a widget; show_window passes it on when the form appears.
    window_state_ = state;
    if (!widget() || Parent())
        return;
    switch (state) {
    case wsMaximized: widget()->setWindowState(Qt::WindowMaximized); break;
    case wsMinimized: widget()->setWindowState(Qt::WindowMinimized); break;
    default: widget()->setWindowState(Qt::WindowNoState); break;
    }
}

void TCustomForm::place_on_show()
{
    TRect area = Screen->WorkAreaRect();
    auto center_on = [&](const TRect& r) {
        // Centres by halving the spare room: a 320 x 240 form in a 1920 x 1040 area at the origin
        // goes to (800, 400). A form larger than the area gets a negative offset.
        SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(), Height());
    };
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter: center_on(area); break;
    case poMainFormCenter:
        // The main form cannot be centred on itself, so it uses the work area, as does any form
        // when there is no main form.
        if (TCustomForm* main = Application->MainForm(); main && main != this)
            center_on(main->BoundsRect());
        else
            center_on(area);
        break;
    case poOwnerFormCenter:
        if (auto* owner = dynamic_cast<TCustomForm*>(Owner()))
            center_on(owner->BoundsRect());
        else if (HWND w = ParentWindow()) {
            RECT r{};
            GetWindowRect(w, &r);
            center_on(r);
        } else
            center_on(area);
        break;
    default: break;
    }
}

// Brings the form up in a fixed order: placing on the first show, choice of the active control,
// OnShow, then the widget and the focus. OnShow runs before anything is on screen, so its changes
// to bounds, state or active control take effect without flicker.
void TCustomForm::show_window(bool modal)
{
    HWND w = Handle();
    // Placing happens once, so a form the user moved comes back where it was left.
    if (!shown_once_) {
        shown_once_ = true;
        if (!Parent())
            place_on_show();
    }
    if (!active_control_)
        if (TWinControl* first = FindNextControl(nullptr, true, true, false))
            active_control_ = first;
    run_guarded(this, [this] { DoShow(); });
    // An OnShow handler may have hidden the form again.
    if (!Visible())
        return;
    // Activating the window gives the focus to its first focusable widget,
    // which would make that the active control; the control chosen so far
    // (in OnShow too) is the one that keeps the focus.
    TWinControl* chosen = active_control_;
    if (chosen && chosen->CanFocus())
        chosen->Handle()->setFocus(Qt::OtherFocusReason);
    if (w->windowFlags() & Qt::Window) {
        // Qt takes a new modality into account only when the window is next shown, so it has to be
        // set before show().
        w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        SetWindowState(window_state_);
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
    } else {
        w->show();
    }
    // From here on chosen is only compared as an address until it is found among the form's
    // controls, as it may have been deleted.
    if (chosen && chosen != active_control_) {
        // Only a control still on the form: the activation's handlers may
        // have removed it.
        std::vector<TWinControl*> controls;
        GetTabOrderList(controls);
        if (std::find(controls.begin(), controls.end(), chosen) != controls.end())
            active_control_ = chosen;
    }
    if (active_control_ && active_control_->CanFocus())
        active_control_->Handle()->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

void TCustomForm::BringToFront()
{
    // A child form is raised among its siblings, a top-level one is activated; without a window a
    // top-level form does nothing.
    if (Parent()) {
        TControl::BringToFront();
        return;
    }
    if (HWND w = widget())
        w->activateWindow();
}

bool TCustomForm::CloseQuery()
{
    bool can_close = true;
    if (OnCloseQuery)
        OnCloseQuery(this, can_close);
    return can_close;
}

void TCustomForm::Close()
{
    // A modal form only gets a result here. ShowModal then wakes up and asks CloseQuery and
    // OnClose itself, so the questions are not put twice.
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caHide: Hide(); break;
    case caFree: Hide(); Release(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    default: break;
    }
}

bool TCustomForm::window_close_requested()
{
    run_guarded(this, [this] { Close(); });
    // The answer is false even when the form did close, because Close has already hidden it or
    // posted its release.
    return false;
}

void TCustomForm::SetModalResult(TModalResult result)
{
    modal_result_ = result;
    if (modal_loop_ && result != mrNone)
        static_cast<QEventLoop*>(modal_loop_)->quit();
}

// Shows the form and runs a nested event loop until a modal result is set and closing is accepted.
// Throws when the form is visible, already modal or disabled.
TModalResult TCustomForm::ShowModal()
{
    if (Visible() || modal_ || !Enabled())
        throw EInvalidOperation(L"Cannot make a visible window modal");
    modal_result_ = mrNone;
    // The window active now gets the activation back when this one closes.
    win::ActivationKeeper activation;
    modal_ = true;
    Application->modal_started();
    QEventLoop loop;
    modal_loop_ = &loop;
    // The cleanup also runs when an exception leaves the loop. Being declared after loop, it is
    // destroyed first, so modal_loop_ never points to a dead loop.
    struct Reset {
        TCustomForm* form;
        ~Reset()
        {
            form->modal_loop_ = nullptr;
            form->modal_ = false;
            Application->modal_ended();
        }
    } reset{this};
    SetVisible(true);
    for (;;) {
        // A result may already be set, for example in OnShow. Quitting a loop that is not running
        // has no effect, so entering it then would wait for a result that has already come.
        if (modal_result_ == mrNone)
            loop.exec();
        // When the application ends, the loop can return without a result; this counts as Cancel.
        if (Application->Terminated() && modal_result_ == mrNone)
            modal_result_ = mrCancel;
        if (modal_result_ == mrNone)
            continue;
        // Closing may be refused; then the loop goes on.
        TCloseAction action = caHide;
        if (!CloseQuery())
            action = caNone;
        else
            DoClose(action);
        if (action == caNone) {
            // A refused close has to clear the result, or the next pass would skip the loop and
            // ask again at once.
            modal_result_ = mrNone;
            continue;
        }
        break;
    }
    // Copied before Hide, since an OnHide handler could still change the member.
    TModalResult result = modal_result_;
    Hide();
    activation.Restore();
    return result;
}

void TCustomForm::Release()
{
    // A posted message dies with the window, so a form deleted meanwhile is safe.
    PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

// On an inactive form the control is only remembered, and show_window focuses it later. Null
// clears the choice; a control that cannot take the focus or lies outside the form throws.
void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == active_control_)
        return;
    if (control && (!control->CanFocus() || !ContainsControl(control)))
        throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
    active_control_ = control;
    if (control && active_ && control->HandleAllocated())
        control->Handle()->setFocus(Qt::OtherFocusReason);
}

// Unlike SetActiveControl this moves the focus even when the form is not active or the control is
// already the active one. The control must not be null.
void TCustomForm::FocusControl(TWinControl* control)
{
    if (!control->CanFocus())
        throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
    active_control_ = control;
    HWND w = control->Handle();
    w->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::focused_control_changed(TWinControl* control)
{
    focused_control_ = control;
    // Focus on the form itself keeps the last active control. Enclosing forms are told too, so
    // each of them knows the control focused inside a nested form.
    if (control != this)
        active_control_ = control;
    if (TCustomForm* outer = Parent() ? GetParentForm(Parent(), false) : nullptr)
        outer->focused_control_changed(control);
}

// Taking out a container takes its children along, so a pointer is cleared when it refers to
// anything inside the removed control. The enclosing forms recorded the same pointers and are told
// as well.
void TCustomForm::control_removed(TWinControl* control)
{
    if (active_control_ && control->ContainsControl(active_control_))
        active_control_ = nullptr;
    if (focused_control_ && control->ContainsControl(focused_control_))
        focused_control_ = nullptr;
    if (left_control_ && control->ContainsControl(left_control_))
        left_control_ = nullptr;
    if (TCustomForm* outer = Parent() ? GetParentForm(Parent(), false) : nullptr)
        outer->control_removed(control);
}

void TCustomForm::window_activated(bool active)
{
    // Repeated reports of the same state are dropped, so the events fire once per change.
    if (active == active_)
        return;
    active_ = active;
    if (active)
        Activate();
    else
        Deactivate();
}

void TCustomForm::window_resized(int client_width, int client_height)
{
    TRect o = outer_frame();
    // The client size is turned into the form's outer size: 304 x 201 with frame widths 8, 31, 8,
    // 8 gives 320 x 240. An equal size ends here, which stops the echo of the form's own
    // SetBounds.
    int w = client_width + o.Left + o.Right;
    int h = client_height + o.Top + o.Bottom;
    if (w == Width() && h == Height())
        return;
    if (window_state_ != wsNormal) {
        SetBounds(Left(), Top(), w, h);
        return;
    }
    // The window system's sizing loop as the form sees it: the proposed
    // window rectangle may be changed in place.
    RECT proposed{Left(), Top(), Left() + w, Top() + h};
    Perform(WM_ENTERSIZEMOVE, 0, 0);
    // The handler edits proposed through the pointer; Perform returns only after the message was
    // handled, so the local rectangle outlives its use.
    Perform(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    SetBounds(proposed.left, proposed.top, proposed.right - proposed.left, proposed.bottom - proposed.top);
    Perform(WM_EXITSIZEMOVE, 0, 0);
    // Put the widget back where the form's bounds say it is.
    place_window();
}

void TCustomForm::window_moved(int left, int top)
{
    // The position given is that of the client area: (108, 81) with frame widths 8 and 31 means a
    // form at (100, 50).
    TRect o = outer_frame();
    if (left - o.Left != Left() || top - o.Top != Top())
        SetBounds(left - o.Left, top - o.Top, Width(), Height());
}

// The form's own handler goes first, then the action lists among its components in order; the
// first to take the key ends the search.
bool TCustomForm::IsShortCut(TMessage& message)
{
    bool handled = false;
    if (OnShortCut)
        OnShortCut(message, handled);
    if (handled)
        return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(Components(i)))
            if (list->IsShortCut(message))
                return true;
    return false;
}

void TCustomForm::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case CM_VISIBLECHANGED:
        if (!Parent()) {
            if (m.WParam)
                show_window(modal_);
            else if (HWND w = widget(); w && w->isVisible()) {
                w->hide();
                run_guarded(this, [this] { DoHide(); });
            }
        } else {
            run_guarded(this, [this, v = m.WParam != 0] {
                if (v)
                    DoShow();
                else
                    DoHide();
            });
        }
        return;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is down, so this holds only with Alt up; Alt
        // combinations go to the base class.
        if (GetKeyState(VK_MENU) >= 0) {
            TShiftState shift = KeyDataToShiftState(m.LParam);
            switch (m.WParam) {
            case VK_TAB:
                if (!shift.Contains(ssCtrl)) {
                    // Tab walks the whole form and stops only at tab stops, backwards with Shift.
                    // Ctrl+Tab is left to the base class.
                    SelectNext(active_control_, !shift.Contains(ssShift), true);
                    m.Result = 1;
                    return;
                }
                break;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                if (active_control_ && active_control_->Parent()) {
                    // Arrow keys stay among the controls of the same parent and ignore tab stops,
                    // which lets them move through a group such as radio buttons.
                    active_control_->Parent()->SelectNext(active_control_,
                                                          m.WParam == VK_RIGHT || m.WParam == VK_DOWN, false);
                    m.Result = 1;
                    return;
                }
                break;
            default: break;
            }
        }
        break;
    case WM_CLOSE: Close(); return;
    // The object is gone after this, so the case must return without touching a member or the base
    // class.
    case CM_RELEASE: delete this; return;
    default: break;
    }
    TWinControl::WndProc(m);
}
