#include "platform/win/activation.h"

#include <QApplication>

namespace win {

ActivationKeeper::ActivationKeeper()
    : window_(QApplication::activeWindow()), focused_(window_ ? window_->focusWidget() : nullptr)
{
}

ActivationKeeper::~ActivationKeeper()
{
    Restore();
}

void ActivationKeeper::Restore()
{
    if (restored_)
        return;
    restored_ = true;
    QWidget* window = window_;
    if (!window || !window->isVisible())
        return;
    // A window still active keeps the focus where it is now (the user may
    // have moved it while a list was open); one activated again gets back
    // the control it had.
    QWidget* now = QApplication::focusWidget();
    const bool was_active = QApplication::activeWindow() == window;
    if (!was_active) {
        window->activateWindow();
        // Without a window manager (offscreen) the request alone changes nothing.
        QApplication::setActiveWindow(window);
    } else if (now && now->window() == window) {
        return;
    }
    QWidget* focused = focused_;
    if (focused && focused->window() == window && focused->isVisible() && focused->isEnabled() &&
        QApplication::focusWidget() != focused)
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace win
