// The activation as Windows hands it back: when a modal window, a menu or
// a drop-down list closes, the window that was active before it becomes
// active again, with the control that had the focus there. Qt leaves this
// to the window manager, which activates the closed window's parent (often
// the application's main window); offscreen nothing is activated at all.
#pragma once

#include <QPointer>
#include <QWidget>

namespace win {

// Remembers the active window and its focused control when made, and gives
// them back when restored (at the latest when it goes).
class ActivationKeeper {
public:
    ActivationKeeper();
    ~ActivationKeeper();
    ActivationKeeper(const ActivationKeeper&) = delete;
    ActivationKeeper& operator=(const ActivationKeeper&) = delete;

    // The remembered window, or null when none was active or it went.
    QWidget* Window() const { return window_; }
    // Activates the remembered window again when it still shows and is not
    // active, and focuses its control when that is still there; once.
    void Restore();

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focused_;
    bool restored_ = false;
};

} // namespace win
