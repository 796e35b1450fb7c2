/*
 * Turns clicks and keys into Qt events sent straight to widgets, so the handlers have run by the
 * time a call returns. Keys and typed text both end in Press(), which finds the focused control
 * anew for each key, so a Tab redirects what follows it. Clicks go to the child under the point
 * after its window has been activated. The searches ask each widget with a probe event first and
 * read Qt's own properties only when it does not answer. Since a handler may delete the widget it
 * runs in, targets are held in a QPointer between events.
 */
#include "platform/host/user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <stdexcept>

#include "platform/win/control_probe.h"

namespace teskar::input {

namespace {

// Removes each '&', drops what follows a tab and trims the ends: "&Open\tCtrl+O" becomes "Open".
QString Plain(QString caption)
{
    return caption.remove('&').section('\t', 0, 0).trimmed();
}

QWidget* FocusTarget(QWidget* fallback)
{
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    // Without a window manager a window may not be active: take the
    // control that has the focus within the working window, or within the
    // main window when no window is active.
    QWidget* window = WorkingWindow(fallback);
    // A window remembers its focus child even while it is inactive, which
    // QApplication::focusWidget() does not report.
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (!focused)
        throw std::runtime_error("no control has the keyboard focus");
    return focused;
}

void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text, QWidget* fallback)
{
    // The press may delete the target, for example by closing its window; the QPointer then turns
    // null.
    QPointer<QWidget> target = FocusTarget(fallback);
    SendKey(target, QEvent::KeyPress, key, modifiers, text);
    // The press may have moved the focus; the release goes where it is now.
    QWidget* now = QApplication::focusWidget();
    // With no focus left, the release goes to the pressed control if it still exists, else
    // nowhere.
    if (!now)
        now = target;
    if (now)
        SendKey(now, QEvent::KeyRelease, key, modifiers, text);
}

// A click on a window that is not active activates it first, as the window
// system does; offscreen nothing would. Pop-ups and windows that show
// without activation stay as they are, and a modal window keeps the
// activation from the windows it blocks.
void ActivateOnClick(QWidget* window)
{
    if (window == QApplication::activeWindow() || QApplication::activePopupWidget())
        return;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip ||
        window->testAttribute(Qt::WA_ShowWithoutActivating))
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    window->activateWindow();
    // Sets Qt's own idea of the active window at once, whether or not a window system acts on the
    // request above.
    QApplication::setActiveWindow(window);
}

} // namespace

QWidget* WorkingWindow(QWidget* fallback)
{
    // A pop-up comes before a modal window, since it takes the input even when that window opened
    // it.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback;
}

void Click(QWidget* widget, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool twice)
{
    QWidget* target = widget->childAt(point);
    if (!target)
        target = widget;
    ActivateOnClick(target->window());
    // Both positions are worked out before the first event, as the press may move or delete the
    // target.
    QPoint local = target->mapFrom(widget, point);
    QPointF global = target->mapToGlobal(QPointF(local));
    QPointer<QWidget> guard = target;
    // Each event checks the guard again; once the target is gone, the rest of the click is
    // dropped.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        if (!guard)
            return;
        QMouseEvent event(type, QPointF(local), global, button, held, modifiers);
        QApplication::sendEvent(guard, &event);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        // The second press of a double click arrives as MouseButtonDblClick: press, release,
        // double click, release.
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

void Keys(const QString& sequence, QWidget* mainWindow)
{
    QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    bool known = !keys.isEmpty();
    // All combinations are checked before any is sent, so a bad sequence presses nothing at all.
    for (int i = 0; i < keys.count(); ++i)
        known = known && keys[i].key() != Qt::Key_unknown && keys[i].key() != 0;
    if (!known)
        throw std::runtime_error("not a key sequence: " + sequence.toStdString());
    for (int i = 0; i < keys.count(); ++i) {
        QKeyCombination combination = keys[i];
        int key = combination.key();
        Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        // The text a keyboard would produce: "A" gives "a", "Shift+A" gives "A", while "Ctrl+A"
        // and keys such as the arrows give none.
        QString text;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = "\r";
        else if (key == Qt::Key_Tab)
            text = "\t";
        else if (key == Qt::Key_Space)
            text = " ";
        else if (key < 0x80 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            text = (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
        Press(key, modifiers, text, mainWindow);
    }
}

void Type(const QString& text, QWidget* mainWindow)
{
    for (QChar c : text) {
        // Qt's codes for Latin letters and digits equal their upper-case characters: 'b' gives
        // Key_A + 1, Key_B, and '5' gives 0x35, Key_5. The case travels in the text and the Shift
        // modifier.
        int key = c.isLetter() && c.unicode() < 0x80 ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.toUpper().unicode();
        Press(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c), mainWindow);
    }
}

Control LocateControl(QWidget* window, const QString& nameOrCaption, bool hiddenToo)
{
    if (!window)
        return {};
    QList<QWidget*> all = window->findChildren<QWidget*>();
    // The window itself is a candidate too, and the first one asked.
    all.prepend(window);
    // A widget of Qt alone: its caption and state from Qt.
    auto ofQt = [](QWidget* w) {
        Control c{w, w->rect(), {}, w->isEnabled(), w->isVisible(), w->hasFocus(), {}};
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            c.caption = Plain(button->text());
            // Tested before isChecked(), which is also true for a partially checked box.
            if (auto* check = qobject_cast<QCheckBox*>(w); check && check->checkState() == Qt::PartiallyChecked)
                c.state = "grayed";
            else if (button->isCheckable())
                c.state = button->isChecked() ? "checked" : "unchecked";
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            c.caption = Plain(label->text());
        }
        return c;
    };
    // By name first, then by caption: a caption never hides a name.
    const QString caption = Plain(nameOrCaption);
    // Two full passes over the widgets, so a name on the last widget still beats a caption on the
    // first.
    for (bool byCaption : {false, true}) {
        for (QWidget* w : all) {
            if (!hiddenToo && !w->isVisible())
                continue;
            // A fresh probe for each widget, as it carries the answer back. The name pass sends
            // the text as given, the caption pass the stripped one.
            ControlProbe probe(byCaption ? caption : nameOrCaption, byCaption, hiddenToo);
            QCoreApplication::sendEvent(w, &probe);
            if (probe.answered)
                return Control{w, probe.rect, probe.caption, probe.enabled, probe.visible, probe.focused, probe.state};
            if (!byCaption && w->objectName() == nameOrCaption)
                return ofQt(w);
            // Without the test for an empty caption, such a search would match the first widget
            // that has none.
            if (byCaption && !caption.isEmpty()) {
                Control c = ofQt(w);
                if (c.caption == caption)
                    return c;
            }
        }
    }
    return {};
}

QWidget* FindWindow(const QString& nameOrTitle)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == nameOrTitle || w->windowTitle() == nameOrTitle))
            return w;
    return nullptr;
}

QString Describe(const QWidget* widget)
{
    if (!widget)
        return "none";
    // Gives, for example: QPushButton okButton "OK".
    QString text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += " " + widget->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += " \"" + Plain(button->text()) + "\"";
    return text;
}

} // namespace teskar::input
