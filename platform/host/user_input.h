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

// A visible control in the window (or its pop-ups) whose object name is the
// text, or a button, label or check box whose caption is the text (without
// its '&' marks). Null when none.
QWidget* FindControl(QWidget* window, const QString& nameOrCaption);
// A visible top-level window whose object name or title is the text.
QWidget* FindWindow(const QString& nameOrTitle);

// A short description of a widget: its class, name and caption.
QString Describe(const QWidget* widget);

} // namespace teskar::input
