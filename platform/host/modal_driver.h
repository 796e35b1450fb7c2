// Runs a script's queued lines inside the loops of modal windows and
// blocking menus, so that a script never waits on a window: each line runs
// once the window shows, the next when it has settled. A modal window that
// is still open when no queued line is left is a failure named by its
// caption; the driver closes it so that the script goes on to report it.
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <string>

class QWidget;

namespace teskar {

class ModalDriver : public QObject {
public:
    // run: runs one script line, throwing on failure. abandon: called with
    // the failure when a window refuses every way of closing.
    ModalDriver(std::function<void(const std::string&)> run, std::function<void(const std::string&)> abandon);
    ~ModalDriver() override;

    void Queue(std::string line) { queue_.push_back(std::move(line)); }
    bool HasQueued() const { return !queue_.empty(); }
    // The failure since the last call, or empty.
    std::string TakeFailure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step();
    void CheckLeftOpen(QPointer<QWidget> window, int attempt);
    void Fail(const std::string& text);

    std::function<void(const std::string&)> run_;
    std::function<void(const std::string&)> abandon_;
    std::deque<std::string> queue_;
    std::string failure_;
};

// The window that blocks the rest now: an open menu or a modal window.
QWidget* BlockingWindow();
// Whether the window waits for the user (the host's own progress dialog
// and context menu do not).
bool WaitsForTheUser(const QWidget* window);

} // namespace teskar
