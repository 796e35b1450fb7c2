// The bridge from Qt events to window messages.
#include "platform/vcl/control_widget.h"
#include "platform/vcl/forms.h"
#include "platform/win/control_probe.h"
#include "platform/win/device_context.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QWheelEvent>

// Carries Qt events to a TWinControl as window messages. event() sorts them: mouse, wheel and key
// input first updates the recorded key state, then goes out as messages; window events of a form
// call its window_ methods; paintEvent lends its QPainter to the window while the paint messages
// run. Graphic children have no widget, so mouse() works out which one is meant and gives it the
// message in its own coordinates, using capture_control_ and mouse_control_ kept on the parent
// control. Handlers may destroy the widget or clear control_, which is why both are tested around
// calls.
Qt::CursorShape qt_cursor(TCursor c);

ControlWidget::ControlWidget(TWinControl* control, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), control_(control)
{
    // Controls paint their whole area themselves; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Without tracking, Qt reports moves only while a button is held, and hover changes between
    // graphic children would go unnoticed.
    setMouseTracking(true);
    // Qt must not move the focus by itself on a click or Tab; the control code decides that.
    setFocusPolicy(Qt::NoFocus);
}

ControlWidget::~ControlWidget()
{
    // The control may outlive its widget, so it is told that its window is gone. A null control_
    // means there is no one left to tell.
    if (control_)
        control_->handle_destroyed();
}

namespace {

// Packs Qt's button and modifier state into the MK_ bits that KeysToShiftState unpacks again. Alt
// has no such bit and travels through the recorded key state instead.
WPARAM mouse_keys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    WPARAM k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// A modifier may have been pressed or released while another window had the focus, so the recorded
// state is brought in line with what the event itself reports.
void sync_modifiers(Qt::KeyboardModifiers mods)
{
    keyboard_key_event(VK_SHIFT, mods & Qt::ShiftModifier);
    keyboard_key_event(VK_CONTROL, mods & Qt::ControlModifier);
    keyboard_key_event(VK_MENU, mods & Qt::AltModifier);
}

} // namespace

bool ControlWidget::event(QEvent* e)
{
    TWinControl* c = control_;
    if (!c)
        return QWidget::event(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        mouse(e);
        return true;
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        sync_modifiers(we->modifiers());
        // Small (touchpad) deltas add up to whole notches.
        c->wheel_accumulator_ += we->angleDelta().y();
        // Division truncates towards zero and the rest is kept in both directions: three deltas of
        // 50 make 150, which sends one notch of 120 and leaves 30; -150 sends -120 and leaves -30.
        int notches = c->wheel_accumulator_ / WHEEL_DELTA;
        if (notches != 0) {
            int delta = notches * WHEEL_DELTA;
            c->wheel_accumulator_ -= delta;
            // WM_MOUSEWHEEL carries a screen position, unlike the other mouse messages.
            QPoint g = we->globalPosition().toPoint();
            WPARAM keys = mouse_keys(we->buttons(), we->modifiers());
            SendMessageW(this, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(keys), delta), MAKELPARAM(g.x(), g.y()));
        }
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        run_guarded(c, [&] { c->handle_key(e, e->type() == QEvent::KeyPress); });
        return true;
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which then takes
    // the path above.
    case QEvent::ShortcutOverride:
        // No Qt shortcut ever competes with the form's own shortcut handling.
        e->accept();
        return true;
    case QEvent::FocusIn:
        SendMessageW(this, WM_SETFOCUS, 0, 0);
        return true;
    case QEvent::FocusOut:
        SendMessageW(this, WM_KILLFOCUS, 0, 0);
        return true;
    case QEvent::Enter:
        SendMessageW(this, CM_MOUSEENTER, 0, 0);
        return true;
    case QEvent::Leave:
        // Qt reports only that the pointer left the widget, so the graphic child under it is told
        // here, before the control itself. The pointer is cleared first so that the handler does
        // not find a stale one.
        if (c->mouse_control_) {
            TControl* old = c->mouse_control_;
            c->mouse_control_ = nullptr;
            run_guarded(old, [&] { old->Perform(CM_MOUSELEAVE, 0, 0); });
        }
        SendMessageW(this, CM_MOUSELEAVE, 0, 0);
        return true;
    case QEvent::Resize:
        // Only a form's top-level window reports its size, and not while placing is set. Child
        // widgets are left out.
        if (!placing && (windowFlags() & Qt::Window))
            if (auto* f = dynamic_cast<TCustomForm*>(c))
                run_guarded(f, [&] { f->window_resized(width(), height()); });
        return true;
    case QEvent::Move:
        if (!placing && (windowFlags() & Qt::Window))
            if (auto* f = dynamic_cast<TCustomForm*>(c))
                run_guarded(f, [&] { f->window_moved(geometry().x(), geometry().y()); });
        return true;
    case QEvent::Close:
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            // Ignoring the event keeps Qt from closing the window by itself; the form decides what
            // happens.
            e->ignore();
            f->window_close_requested();
            return true;
        }
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        bool active = e->type() == QEvent::WindowActivate;
        if (windowFlags() & Qt::Window)
            SendMessageW(this, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
        if (auto* f = dynamic_cast<TCustomForm*>(c); f && control_)
            run_guarded(f, [&] { f->window_activated(active); });
        return true;
    }
    case QEvent::Show:
    case QEvent::Hide:
        // Spontaneous events come from the window system, for instance on minimising, and are not
        // passed on as a show or hide made by the program.
        if (!e->spontaneous())
            SendMessageW(this, WM_SHOWWINDOW, e->type() == QEvent::Show ? TRUE : FALSE, 0);
        break;
    case QEvent::CursorChange:
        break;
    default:
        if (e->type() == ControlProbe::Kind) {
            answer(static_cast<ControlProbe*>(e));
            return true;
        }
        break;
    }
    return QWidget::event(e);
}

namespace {

// Drops mnemonic marks and outer spaces so that captions compare as the user reads them: "&OK "
// becomes "OK".
QString plain_caption(const std::wstring& caption)
{
    return QString::fromStdWString(caption).remove('&').trimmed();
}

} // namespace

// Tries the control itself by name, then its graphic children, then captions of parts within the
// control. The first match fills the probe; without one the probe is left untouched.
void ControlWidget::answer(ControlProbe* probe)
{
    TWinControl* c = control_;
    auto found = [&](const std::wstring& caption, const QRect& rect, bool enabled, bool visible, bool focused,
                     const std::wstring& state) {
        probe->answered = true;
        probe->caption = plain_caption(caption);
        probe->rect = rect;
        // Something inside a disabled widget cannot be used, so its own flag is not enough.
        probe->enabled = enabled && isEnabled();
        probe->visible = visible;
        probe->focused = focused;
        probe->state = QString::fromStdWString(state);
    };
    if (!probe->byCaption && QString::fromStdWString(c->Name()) == probe->wanted) {
        found(c->Caption(), rect(), c->Enabled(), c->Showing(), c->Focused(), c->face_state());
        return;
    }
    // Graphic controls have no window of their own: their parent's answers
    // for them. Windowed controls show their captions through their own
    // native widgets, where the driver finds them.
    RECT area = c->client_area();
    // Child bounds count from the client area, but the answer is in widget coordinates: with the
    // client area at (2, 2), a child at (10, 5) is reported at (12, 7).
    const QPoint origin(area.left, area.top);
    for (int i = 0; i < c->ControlCount(); ++i) {
        TControl* child = c->Controls(i);
        // Hidden children are passed over unless the probe asks for them.
        if (dynamic_cast<TWinControl*>(child) || !(probe->hiddenToo || child->Visible()))
            continue;
        bool match = probe->byCaption ? plain_caption(child->Caption()) == probe->wanted
                                      : QString::fromStdWString(child->Name()) == probe->wanted;
        if (!match)
            continue;
        TRect b = child->BoundsRect();
        // A child counts as visible only while its parent is showing too, and having no window it
        // is never reported as focused.
        found(child->Caption(), QRect(b.Left, b.Top, b.Width(), b.Height()).translated(origin), child->Enabled(),
              child->Visible() && c->Showing(), false, child->face_state());
        return;
    }
    TRect part;
    std::wstring state;
    // Parts have no name, so only a caption search comes this far.
    if (probe->byCaption && c->caption_part(probe->wanted.toStdWString(), part, state))
        found(probe->wanted.toStdWString(), QRect(part.Left, part.Top, part.Width(), part.Height()).translated(origin),
              c->Enabled(), c->Showing(), false, state);
}

void ControlWidget::mouse(QEvent* e)
{
    auto* me = static_cast<QMouseEvent*>(e);
    TWinControl* c = control_;
    sync_modifiers(me->modifiers());
    Qt::MouseButton b = me->button();
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
        e->type() == QEvent::MouseButtonRelease) {
        int vk = b == Qt::LeftButton ? VK_LBUTTON : b == Qt::RightButton ? VK_RBUTTON : VK_MBUTTON;
        // Recorded before any message goes out, so handlers that ask for the button state see this
        // press or release.
        keyboard_key_event(vk, e->type() != QEvent::MouseButtonRelease);
    }
    RECT ca = c->client_area();
    // Widget coordinates become client coordinates: with the client area at (2, 20), a pointer at
    // (30, 50) is sent as (28, 30).
    QPoint pos = me->position().toPoint() - QPoint(ca.left, ca.top);
    WPARAM keys = mouse_keys(me->buttons(), me->modifiers());
    UINT msg = WM_MOUSEMOVE;
    bool dbl_clicks = (c->ControlStyle() & csDoubleClicks) != 0;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        msg = b == Qt::LeftButton ? WM_LBUTTONDOWN : b == Qt::RightButton ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        break;
    case QEvent::MouseButtonDblClick:
        msg = b == Qt::LeftButton ? WM_LBUTTONDBLCLK : b == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_MBUTTONDBLCLK;
        break;
    case QEvent::MouseButtonRelease:
        msg = b == Qt::LeftButton ? WM_LBUTTONUP : b == Qt::RightButton ? WM_RBUTTONUP : WM_MBUTTONUP;
        break;
    default: break;
    }
    bool is_dbl = e->type() == QEvent::MouseButtonDblClick;
    // The graphic child under the mouse (or the one holding it) takes the message.
    TControl* target = c->capture_control_;
    // While a child holds the capture it stays the target wherever the pointer is. A null result
    // here means the windowed control takes the message itself.
    if (!target)
        target = c->ControlAtPos(TPoint(pos.x(), pos.y()), false);
    // A receiver that does not want double clicks gets a second plain press instead, so fast
    // clicking arms a click each time in handle_mouse_down.
    if (target && is_dbl && !(target->ControlStyle() & csDoubleClicks))
        msg = msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    else if (!target && is_dbl && !dbl_clicks)
        msg = msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    // Qt knows nothing of graphic children, so their enter and leave messages are made here. The
    // new target is stored before the calls, and the old child leaves before the new one enters.
    if (msg == WM_MOUSEMOVE && target != c->mouse_control_) {
        TControl* old = c->mouse_control_;
        c->mouse_control_ = target;
        if (old)
            run_guarded(old, [&] { old->Perform(CM_MOUSELEAVE, 0, 0); });
        if (target)
            run_guarded(target, [&] { target->Perform(CM_MOUSEENTER, 0, 0); });
    }
    TCursor cur = target ? target->Cursor() : c->Cursor();
    // A cursor set for the whole screen takes precedence over the control's own.
    if (Screen->Cursor() == crDefault)
        setCursor(QCursor(qt_cursor(cur)));
    if (target) {
        // From the press on, moves and the release go to the same child even outside its bounds.
        if (e->type() == QEvent::MouseButtonPress || is_dbl)
            c->capture_control_ = target;
        // Held until the last button is up: with left and right down, releasing one keeps the
        // capture. This release still reaches the child, as target was chosen earlier.
        if (e->type() == QEvent::MouseButtonRelease && me->buttons() == Qt::NoButton)
            c->capture_control_ = nullptr;
        // Moves the position into the child's coordinates: (28, 30) over a child at (10, 20) gives
        // (18, 10). During capture the values can be negative, which GET_X_LPARAM and GET_Y_LPARAM
        // read back as signed.
        LPARAM lp = MAKELPARAM(pos.x() - target->Left(), pos.y() - target->Top());
        QPointer<ControlWidget> self(this);
        run_guarded(target, [&] { target->Perform(msg, keys, lp); });
        return;
    }
    SendMessageW(this, msg, keys, MAKELPARAM(pos.x(), pos.y()));
}

void ControlWidget::paintEvent(QPaintEvent* e)
{
    TWinControl* c = control_;
    if (!c)
        return;
    QPainter painter(this);
    RECT ca = c->client_area();
    QRect client(ca.left, ca.top, ca.right - ca.left, ca.bottom - ca.top);
    // A control whose client area fills the widget has no frame, so it gets no WM_NCPAINT.
    if (client != rect()) {
        // The frame starts in the control's colour, as the window system's
        // background, before the control draws on it.
        QRegion frame = e->region().subtracted(QRegion(client));
        for (const QRect& r : frame)
            painter.fillRect(r, win::qcolor(ColorToRGB(c->Color())));
        // The frame is drawn with the origin at the widget's corner. The painter lives on the
        // stack, so it must be withdrawn again before this function returns.
        win::set_window_painter(this, &painter, QPoint(0, 0), e->region());
        SendMessageW(this, WM_NCPAINT, 1, 0);
        win::clear_window_painter(this);
    }
    QRegion region = e->region().intersected(client);
    // Only the frame needed painting, so the client messages are skipped.
    if (region.isEmpty())
        return;
    // The origin now moves to the client area's corner, so the control draws from (0, 0), clipped
    // to the part that needs it.
    win::set_window_painter(this, &painter, client.topLeft(), region);
    HDC dc = GetDC(this);
    // Erasing comes before painting, both on the same device context, or the background would
    // cover what the control drew.
    SendMessageW(this, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(this, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(this, dc);
    win::clear_window_painter(this);
}

void TWinControl::handle_key(void* event, bool down)
{
    auto* ke = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers mods = ke->modifiers();
    sync_modifiers(mods);
    int vk = virtual_key_of(ke->key(), mods, ke->nativeVirtualKey());
    // A key without a virtual code changes no key state, but its text can still produce characters
    // further down.
    if (vk)
        keyboard_key_event(vk, down);
    bool alt = mods & Qt::AltModifier;
    // Builds the data word of a Windows key message: repeat count 1 in the low word, the scan code
    // from bit 16, Alt in bit 29, and on release bits 30 and 31 for a key that was down and is
    // going up.
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16) |
                  (alt ? 0x20000000 : 0) | (down ? 0 : static_cast<LPARAM>(0xC0000000u));
    // Bit 30 marks a key that was already down, which is how a receiver tells a held key from a
    // new press.
    if (ke->isAutoRepeat() && down)
        data |= 0x40000000;
    if (!down) {
        if (vk)
            Perform(alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), data);
        return;
    }
    // Called even when vk is 0, so that text without a key code still arrives as characters.
    key_down(static_cast<WORD>(vk), data, key_chars(vk, mods, ke->text()));
}

void TWinControl::key_down(WORD vk, LPARAM data, const std::wstring& chars)
{
    bool alt = (data & 0x20000000) != 0;
    // Handlers can close the form and destroy this control with its widget. The tracked pointer
    // then turns null, and it is tested after such calls before a member is touched again.
    QPointer<QWidget> alive(widget_);
    if (vk) {
        TMessage m;
        m.Msg = CN_KEYDOWN;
        m.WParam = vk;
        m.LParam = data;
        // Shift, Ctrl or Alt alone is not looked up as a shortcut, but it still goes to dialog_key
        // and the control.
        bool modifier_only = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
        // A form's shortcut comes first, then the dialog keys (Tab, arrows,
        // Enter, Esc), and only then the control sees the key.
        if (!modifier_only && is_menu_key(m))
            return;
        // Read from left to right: the shortcut check may have destroyed the widget, and so may
        // dialog_key. If dialog_key takes the key, its characters are dropped as well.
        if (!alive || dialog_key(m) || !alive)
            return;
        TMessage down_msg;
        down_msg.Msg = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        down_msg.WParam = vk;
        down_msg.LParam = data;
        WindowProc(down_msg);
    }
    // Characters follow the key message, whatever it did with the key, unless the widget is gone.
    for (wchar_t ch : chars) {
        if (!alive)
            return;
        // A character the control does not want may be a mnemonic of the form
        // (a button's "&OK"); the form's controls are asked first.
        if (ch >= 0x20 && (alt || !(Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS)))
            if (TCustomForm* form = GetParentForm(this); form && alive)
                if (form->Perform(CM_DIALOGCHAR, static_cast<WPARAM>(ch), data) != 0)
                    continue;
        // The form's answer to the mnemonic may have closed the window.
        if (!alive)
            return;
        // Reached by characters that no mnemonic took. Control characters such as Enter's 13 lie
        // below 0x20 and come here without the form being asked.
        Perform(alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), data);
    }
}
