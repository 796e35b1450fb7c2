#include "platform/vcl/native_bridge.h"

#include "platform/vcl/control_widget.h"
#include "platform/win/device_context.h"
#include "platform/win/gdi_objects.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// QWidget::event is protected; QObject::event is the same virtual, public.
bool SendDirect(QWidget* w, QEvent* e) { return static_cast<QObject*>(w)->event(e); }

// A see-through surface over the native widget on which the control's
// graphic children are drawn; the mouse passes through it to the native
// widget, whose events the bridge hands to the control.
class GraphicLayer : public QWidget {
public:
    GraphicLayer(NativeBridge* bridge, QWidget* window) : QWidget(window), bridge_(bridge)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (bridge_)
            bridge_->paint_graphic_controls(this, e->region());
    }

private:
    QPointer<NativeBridge> bridge_;
};

} // namespace

NativeBridge::NativeBridge(TWinControl* control, QWidget* native) : QObject(native), control_(control), native_(native)
{
    QWidget* window = control->Handle();
    native->setParent(window);
    window->setFocusProxy(native);
    native->setFocusPolicy(Qt::StrongFocus);
    native->installEventFilter(this);
    layer_ = new GraphicLayer(this, window);
    layout();
    native->show();
    layer_->show();
    layer_->raise();
}

void NativeBridge::watch(QWidget* inner)
{
    if (inner)
        inner->installEventFilter(this);
}

void NativeBridge::layout(int inset)
{
    if (!native_)
        return;
    RECT ca = control_->client_area();
    QRect inner(ca.left + inset, ca.top + inset, ca.right - ca.left - 2 * inset, ca.bottom - ca.top - 2 * inset);
    native_->setGeometry(inner);
    // Outside the native widget the window's own painting shows the
    // graphic children (under a border the control draws there).
    if (layer_)
        layer_->setGeometry(inner);
}

void NativeBridge::paint_graphic_controls(QWidget* layer, const QRegion& region)
{
    auto* window = static_cast<ControlWidget*>(layer->parentWidget());
    if (!window || window->control() != control_)
        return;
    QPainter painter(layer);
    RECT ca = control_->client_area();
    win::set_window_painter(window, &painter, QPoint(ca.left, ca.top) - layer->pos(), region);
    HDC dc = GetDC(window);
    control_->PaintControls(dc, nullptr);
    ReleaseDC(window, dc);
    win::clear_window_painter(window);
}

void NativeBridge::apply_style(TColor color, TFont& font)
{
    if (!native_)
        return;
    QPalette pal = native_->palette();
    QColor back = win::qcolor(ColorToRGB(color));
    QColor text = win::qcolor(ColorToRGB(font.Color()));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            pal.setColor(group, role, back);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            pal.setColor(group, role, text);
    }
    // A disabled control is greyed whatever its colours: grey text, and the
    // face colour where its text or mark would lie on the window colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        pal.setColor(QPalette::Disabled, role, back);
    pal.setColor(QPalette::Disabled, QPalette::Base, win::qcolor(ColorToRGB(clBtnFace)));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, win::qcolor(ColorToRGB(clGrayText)));
    native_->setPalette(pal);
    native_->setFont(win::font_from_logfont(font.logfont()));
}

bool NativeBridge::eventFilter(QObject* watched, QEvent* event)
{
    // An open drop-down list or popup menu holds the keys only until it
    // closes and the focus comes back; as on Windows the control keeps the
    // focus meanwhile, also when a key it passed on opened the list.
    if (event->type() == QEvent::FocusOut && to_popup(static_cast<QFocusEvent*>(event))) {
        await_popup_close();
        return false;
    }
    if (passing_ || !native_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* window = control_->widget();
    if (!widget || !window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        QKeyEvent* saved = current_;
        QWidget* savedTarget = target_;
        bool savedDelivered = delivered_;
        current_ = static_cast<QKeyEvent*>(event);
        target_ = widget;
        delivered_ = false;
        QPointer<NativeBridge> alive(this);
        SendDirect(window, event);
        if (!alive)
            return true;
        current_ = saved;
        target_ = savedTarget;
        delivered_ = savedDelivered;
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // One enter and one exit for the control, however its inner widgets
        // pass the focus among themselves.
        bool in = event->type() == QEvent::FocusIn;
        QWidget* now = QApplication::focusWidget();
        if (!in && now && window->isAncestorOf(now))
            return false;
        return pass_focus(in, event);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        QPointF pos = widget->mapTo(window, me->position().toPoint());
        QMouseEvent copy(me->type(), pos, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
        // A graphic child drawn over the native widget takes the mouse from it.
        RECT ca = control_->client_area();
        TPoint client(static_cast<int>(pos.x()) - ca.left, static_cast<int>(pos.y()) - ca.top);
        bool graphic = control_->capture_control_ || control_->ControlAtPos(client, false);
        QPointer<QWidget> alive(widget);
        mouse_from_native_ = true;
        SendDirect(window, &copy);
        if (alive)
            mouse_from_native_ = false;
        return !alive || graphic;
    }
    default: return false;
    }
}

bool NativeBridge::in_other_popup(QWidget* w) const
{
    QWidget* window = control_->widget();
    return w && window && w->window() != window->window() && w->window()->windowType() == Qt::Popup;
}

bool NativeBridge::to_popup(QFocusEvent* event) const
{
    return event->reason() == Qt::PopupFocusReason || in_other_popup(QApplication::focusWidget());
}

bool NativeBridge::pass_focus(bool in, QEvent* event)
{
    QWidget* window = control_->widget();
    if (in == focused_ || !window)
        return false;
    focused_ = in;
    QPointer<NativeBridge> alive(this);
    SendDirect(window, event);
    return !alive;
}

void NativeBridge::await_popup_close()
{
    if (popup_watch_)
        return;
    // The control leaves only if the focus goes on from the popup to a
    // widget outside the control rather than back into it.
    popup_watch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (in_other_popup(now))
            return;
        QObject::disconnect(popup_watch_);
        QWidget* window = control_->widget();
        if (!window || (now && window->isAncestorOf(now)))
            return;
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        pass_focus(false, &out);
    });
}

void NativeBridge::forward_mouse(const TMessage& m)
{
    if (mouse_from_native_ || passing_ || !native_)
        return;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (m.Msg) {
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_MOUSEMOVE: break;
    default: return;
    }
    QWidget* window = control_->widget();
    RECT ca = control_->client_area();
    QPoint at(GET_X_LPARAM(m.LParam) + ca.left, GET_Y_LPARAM(m.LParam) + ca.top);
    QWidget* target = window->childAt(at);
    if (!target || !(target == native_ || native_->isAncestorOf(target)))
        return;
    Qt::MouseButtons buttons;
    if (m.WParam & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (m.WParam & MK_RBUTTON)
        buttons |= Qt::RightButton;
    QPoint local = target->mapFrom(window, at);
    QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    passing_ = true;
    QPointer<NativeBridge> alive(this);
    // Through the event filters: a scroll area handles its viewport's mouse there.
    QApplication::sendEvent(target, &e);
    if (alive)
        passing_ = false;
}

void NativeBridge::deliver()
{
    if (!current_ || delivered_ || !target_)
        return;
    delivered_ = true;
    passing_ = true;
    QPointer<NativeBridge> alive(this);
    SendDirect(target_, current_);
    if (alive)
        passing_ = false;
}

void NativeBridge::type_char(wchar_t ch)
{
    if (!native_)
        return;
    QWidget* target = native_->focusProxy() ? native_->focusProxy() : native_.data();
    int key = Qt::Key_unknown;
    QString text = QString::fromWCharArray(&ch, 1);
    switch (ch) {
    case 8: key = Qt::Key_Backspace; break;
    case 10:
    case 13: key = Qt::Key_Return; break;
    case 9: key = Qt::Key_Tab; break;
    case 27: key = Qt::Key_Escape; break;
    default:
        if (ch < 32)
            return;
        break;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    passing_ = true;
    QPointer<NativeBridge> alive(this);
    SendDirect(target, &press);
    if (alive)
        passing_ = false;
}

bool NativeBridge::default_handler(TMessage& m)
{
    switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys that make no character do their work on the key-down.
        if (current_ && current_->type() == QEvent::KeyPress &&
            key_chars(static_cast<int>(m.WParam), current_->modifiers(), current_->text()).empty())
            deliver();
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (current_ && current_->type() == QEvent::KeyRelease)
            deliver();
        return true;
    case WM_CHAR:
    case WM_SYSCHAR: {
        auto ch = static_cast<wchar_t>(m.WParam);
        if (current_ && current_->type() == QEvent::KeyPress && !delivered_) {
            std::wstring made = key_chars(virtual_key_of(current_->key(), current_->modifiers(),
                                                         current_->nativeVirtualKey()),
                                          current_->modifiers(), current_->text());
            if (made.size() == 1 && made[0] == ch) {
                deliver();
                return true;
            }
            // A handler changed the character: type the new one.
            delivered_ = true;
        }
        if (!current_ || current_->type() == QEvent::KeyPress)
            type_char(ch);
        return true;
    }
    default: return false;
    }
}
