// The bridge between a windowed control and the native Qt widget that does
// its work (a line edit, a combo box, a button ...), internal to the
// stand-in. The native widget fills the control's window and holds the
// focus; its key, mouse and focus events go to the control as window
// messages first, and reach the native widget only through the control's
// default handling, so that the control's handlers can drop or change a key
// as the Win32 controls let them. Graphic controls placed on the control
// (an edit's button) are drawn above the native widget, as a Win32 control
// paints its own face first and the graphic children after it, and the
// mouse over them goes to them alone.
#pragma once

#include "platform/vcl/controls.h"

#include <QObject>
#include <QPointer>

class QFocusEvent;
class QKeyEvent;
class QRegion;
class QWidget;

class NativeBridge : public QObject {
public:
    // Puts native into the control's window; the bridge is owned by native.
    NativeBridge(TWinControl* control, QWidget* native);
    QWidget* native() const { return native_; }
    // Also routes the events of an inner widget (a combo box's edit).
    void watch(QWidget* inner);
    // Lays the native widget over the control's client area less an inset.
    void layout(int inset = 0);
    // The native part of a key or character message the control left to
    // its default handling; true when the message was one of those.
    bool default_handler(TMessage& message);
    // Gives a mouse message that reached the control's window itself (not
    // through the native widget) to the native widget under the point.
    void forward_mouse(const TMessage& message);
    // Types one character into the native widget as if a key produced it.
    void type_char(wchar_t ch);
    // Colours and font of the control.
    void apply_style(TColor color, TFont& font);
    // Paints the control's graphic children into the layer above the native widget.
    void paint_graphic_controls(QWidget* layer, const QRegion& region);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver();
    // Hands the control its focus change unless it has it already; true
    // when the bridge went away meanwhile.
    bool pass_focus(bool in, QEvent* event);
    // The focus went into a popup: waits for where it goes when that closes.
    void await_popup_close();
    // A widget in a popup window other than the control's own.
    bool in_other_popup(QWidget* widget) const;
    // The focus leaves for a popup (a drop-down list, a menu).
    bool to_popup(QFocusEvent* event) const;

    TWinControl* control_;
    QPointer<QWidget> native_;
    QPointer<QWidget> layer_;      // the graphic children's surface, above native_
    QWidget* target_ = nullptr;   // the widget the current key went to
    QKeyEvent* current_ = nullptr; // the key being handled, while it is
    bool delivered_ = false;
    bool passing_ = false;
    bool focused_ = false;
    QMetaObject::Connection popup_watch_;
    bool mouse_from_native_ = false;
};
