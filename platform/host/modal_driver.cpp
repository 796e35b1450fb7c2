/*
 * Feeds queued script lines to modal windows and menus from within their own event loops. A Show
 * event seen by the application-wide filter schedules Step, which runs one line and schedules
 * itself again. When the queue is empty and a window still waits, CheckLeftOpen records a failure
 * and tries to close it in growing steps. The failure stays in failure_ until TakeFailure fetches
 * it.
 */
#include "platform/host/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace teskar {

namespace {

// Time a window gets to settle after an action, and to close when told.
constexpr int SettleMs = 10;
constexpr int CloseWaitMs = 100;

std::string Caption(const QWidget* window)
{
    QString title = window->windowTitle();
    if (title.isEmpty())
        title = window->objectName();
    return title.toStdString();
}

} // namespace

QWidget* BlockingWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

bool WaitsForTheUser(const QWidget* window)
{
    return window && window->objectName() != "teskar-progress" && window->objectName() != "teskar-context-menu";
}

ModalDriver::ModalDriver(std::function<void(const std::string&)> run, std::function<void(const std::string&)> abandon)
    : run_(std::move(run)), abandon_(std::move(abandon))
{
    qApp->installEventFilter(this);
}

ModalDriver::~ModalDriver()
{
    // The application object may already be gone when the driver is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

std::string ModalDriver::TakeFailure()
{
    std::string failure;
    failure.swap(failure_);
    return failure;
}

// The first failure is kept, since later ones are often its consequences.
void ModalDriver::Fail(const std::string& text)
{
    if (failure_.empty())
        failure_ = text;
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The zero timer puts Step off until the event loop runs again, so the line does not run
        // in the middle of the show event.
        if (widget->isWindow() && (widget->isModal() || qobject_cast<QMenu*>(widget)))
            QTimer::singleShot(0, this, [this] { Step(); });
    }
    return false;
}

void ModalDriver::Step()
{
    QPointer<QWidget> window = BlockingWindow();
    if (!window || !window->isVisible())
        return;
    if (queue_.empty()) {
        if (WaitsForTheUser(window))
            QTimer::singleShot(CloseWaitMs, this, [this, window] { CheckLeftOpen(window, 0); });
        return;
    }
    std::string line = queue_.front();
    // Taken off before it runs: the line may open another window, whose own Step must find the
    // next line at the front.
    queue_.pop_front();
    try {
        run_(line);
    } catch (const std::exception& error) {
        // The line may have destroyed the window, which leaves the QPointer null.
        Fail(std::string("in the window \"") + (window ? Caption(window) : std::string()) + "\": " + error.what());
        queue_.clear();
        // Starting at attempt 1 skips the "still open" failure, as the error is already recorded.
        if (window && WaitsForTheUser(window))
            CheckLeftOpen(window, 1);
        return;
    }
    QTimer::singleShot(SettleMs, this, [this] { Step(); });
}

void ModalDriver::CheckLeftOpen(QPointer<QWidget> window, int attempt)
{
    // Ends the chain once the window has gone or another one blocks in front of it.
    if (!window || !window->isVisible() || BlockingWindow() != window)
        return;
    if (!queue_.empty()) {
        Step();
        return;
    }
    if (attempt == 0)
        Fail("the window \"" + Caption(window) + "\" is still open and no queued action is left for it");
    // Closing as the user would, then harder; a window that stays open
    // would hold the script for ever.
    if (attempt == 0 || attempt == 1) {
        // Attempts 0 and 1 ask the window to close, 2 hides it and 3 gives up through abandon_,
        // with CloseWaitMs between them.
        if (auto* menu = qobject_cast<QMenu*>(window))
            menu->close();
        else if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    } else if (attempt == 2) {
        window->hide();
    } else {
        abandon_(failure_.empty() ? "the window \"" + Caption(window) + "\" does not close" : failure_);
        return;
    }
    QTimer::singleShot(CloseWaitMs, this, [this, window, attempt] { CheckLeftOpen(window, attempt + 1); });
}

} // namespace teskar
