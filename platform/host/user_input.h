// Input as a person gives it, for the host's script: mouse clicks at points
// of widgets, keys and typed text to the focused control, and the search
// for a control by its name or caption in the window the user works in.
// Each throws std::runtime_error when there is nothing to act on.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace teskar::input {

// The window that takes the user's input now: an open popup menu, else the
// modal window, else the active window, else the given fallback.
QWidget* WorkingWindow(QWidget* fallback);

// Presses and releases a mouse button at a point of the widget (the
// deepest child there gets it); twice: a double click.
void Click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool twice = false);

// Keys like "Ctrl+Shift+Right" or "Tab, Tab" to the focused control; with
// no window active, to the control focused in the main window.
void Keys(const QString& sequence, QWidget* mainWindow);
// Each character as a key press with that text, to the focused control.
void Type(const QString& text, QWidget* mainWindow);

// A control as a person sees it.
struct Control {
    QWidget* widget = nullptr;  // the widget it lies in: its own, or its parent's for a graphic control or a tab
    QRect rect;                 // where it lies in that widget
    QString caption;
    bool enabled = false;
    bool visible = false;
    bool focused = false;
    QString state;              // "down", "up", "checked", "unchecked", "grayed", "selected", or empty
};

// The control in the window (or its pop-ups) whose name is the text, else
// a button, check box, label or page control's tab whose caption is the
// text (without its '&' marks); a plugin control's window answers for it
// (see platform/win/control_probe.h). Visible ones only, unless hiddenToo.
// Its widget is null when there is none.
Control LocateControl(QWidget* window, const QString& nameOrCaption, bool hiddenToo = false);
// A visible top-level window whose object name or title is the text.
QWidget* FindWindow(const QString& nameOrTitle);

// A short description of a widget: its class, name and caption.
QString Describe(const QWidget* widget);

} // namespace teskar::input
