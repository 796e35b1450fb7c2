// Message delivery: the registry of window procedures, the posted-message
// queue on Qt's event loop, and timers.
#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>
#include <map>

namespace win {

namespace {

// Maps each window handle to the object that handles its messages. The pointers are not owned, so
// an entry has to be removed before its procedure object dies.
QHash<QWidget*, WindowProcedure*>& procedures()
{
    static QHash<QWidget*, WindowProcedure*> map;
    return map;
}

MessageFilter message_filter = nullptr;
void* message_filter_context = nullptr;

// Registering the number with Qt keeps it from clashing with other custom event types in the
// process.
const QEvent::Type posted_type = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage : QEvent {
    PostedMessage(QWidget* w, const MSG& m) : QEvent(posted_type), target(w), message(m) {}
    QPointer<QWidget> target;
    // Tells a thread message, posted with a null window, from one whose window has been destroyed
    // since: target is null in both cases.
    bool to_window = false;
    MSG message;
};

// Timer ids are unique only within a window, so two windows may both use id 1. Window-less timers
// share the null window.
struct TimerKey {
    QWidget* window;
    UINT_PTR id;
    bool operator<(const TimerKey& o) const { return window != o.window ? window < o.window : id < o.id; }
};

struct TimerEntry {
    int qt_timer = 0;
    // Becomes null when the widget is destroyed, while the raw pointer in the key keeps the old
    // address and serves only for lookup.
    QPointer<QWidget> target;
    TIMERPROC callback = nullptr;
};

// Receives posted messages and timer ticks on the Qt event loop.
class Pump : public QObject {
public:
    // The two maps mirror each other: this one finds a timer by window and id, by_qt_id finds it
    // by the Qt id a tick carries. Whatever adds or removes an entry in one has to do so in the
    // other.
    std::map<TimerKey, TimerEntry> timers;
    QHash<int, TimerKey> by_qt_id;
    UINT_PTR next_thread_timer = 0x7000;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == posted_type) {
            auto* pm = static_cast<PostedMessage*>(e);
            if (pm->to_window && !pm->target)
                return true; // the window is gone
            MSG m = pm->message;
            // The handle is taken from the guarded pointer, not from the address stored at posting
            // time.
            m.hwnd = pm->target.data();
            // The filter gets the message by reference, so any change it makes to the handle,
            // number or parameters is what the window then receives.
            if (message_filter && message_filter(m, message_filter_context))
                return true;
            if (m.hwnd)
                if (WindowProcedure* proc = window_procedure(m.hwnd))
                    proc->posted_message(m.message, m.wParam, m.lParam);
            return true;
        }
        if (e->type() == QEvent::Timer) {
            int qid = static_cast<QTimerEvent*>(e)->timerId();
            auto it = by_qt_id.find(qid);
            if (it == by_qt_id.end())
                return true;
            TimerKey key = *it;
            auto entry = timers.find(key);
            if (entry == timers.end())
                return true;
            // The window died without killing its timer. Stopping it here ends the ticks and keeps
            // the dead address from reaching a callback.
            if (key.window && !entry->second.target) {
                killTimer(qid);
                by_qt_id.remove(qid);
                timers.erase(entry);
                return true;
            }
            DWORD now = static_cast<DWORD>(QDateTime_ms());
            // The handler may kill or restart this very timer, which erases its entry, so entry
            // must not be read after the call. WM_TIMER is sent directly and does not pass the
            // message filter; a window-less timer without a callback ticks with no effect.
            if (entry->second.callback)
                entry->second.callback(key.window, WM_TIMER, key.id, now);
            else if (key.window)
                SendMessageW(key.window, WM_TIMER, key.id, 0);
            return true;
        }
        return QObject::event(e);
    }

    static qint64 QDateTime_ms();
};

qint64 Pump::QDateTime_ms()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The pump goes with the program or with the library that carries it: a
// library unloaded while the application runs must leave no object of its
// code in the event loop. Made at the first message or timer; a call after
// the end finds none.
struct PumpHolder {
    Pump* pump = nullptr;
    bool ended = false;
    ~PumpHolder()
    {
        delete pump;
        pump = nullptr;
        ended = true;
    }
};
// At namespace scope, so it ends after every object made later on first use
// (the application, forms), whose ends may still kill timers.
PumpHolder holder;

// Returns null once the holder has ended, instead of making a new pump that nobody would delete.
// Posting and the timer calls then report failure.
Pump* pump()
{
    if (!holder.pump && !holder.ended)
        holder.pump = new Pump;
    return holder.pump;
}

} // namespace

void set_window_procedure(HWND window, WindowProcedure* procedure)
{
    // Null is never stored as a key, so looking up a null window finds no procedure and sending to
    // it returns 0.
    if (!window)
        return;
    if (procedure)
        procedures()[window] = procedure;
    else
        procedures().remove(window);
}

WindowProcedure* window_procedure(HWND window)
{
    return procedures().value(window, nullptr);
}

void set_message_filter(MessageFilter filter, void* context)
{
    message_filter = filter;
    message_filter_context = context;
}

} // namespace win

using namespace win;

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowProcedure* proc = window_procedure(window);
    return proc ? proc->window_procedure(message, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!QCoreApplication::instance())
        return FALSE;
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    Pump* p = pump();
    if (!p)
        return FALSE;
    // The event queue owns the event from postEvent on and deletes it after delivery, so it must
    // be on the heap and not be touched afterwards.
    auto* e = new PostedMessage(window, m);
    e->to_window = window != nullptr;
    QCoreApplication::postEvent(p, e);
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    WindowProcedure* proc = window_procedure(window);
    return proc ? proc->window_long(index) : 0;
}

LONG GetWindowLongW(HWND window, int index)
{
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LRESULT DefWindowProcW(HWND, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    // By Win32 convention, a nonzero answer here says that the background has been erased, and 1
    // for WM_MOUSEACTIVATE lets the click activate the window.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return 1;
    default: return 0;
    }
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC callback)
{
    if (!pump())
        return 0;
    Pump& p = *pump();
    // A window-less timer with id 0 gets a fresh id, the first being 0x7001; the caller needs the
    // returned value to kill it.
    if (!window && id == 0)
        id = ++p.next_thread_timer;
    TimerKey key{window, id};
    auto it = p.timers.find(key);
    // Restarting removes the old timer from both maps first: emplace would not overwrite an
    // existing key, and the old Qt timer would go on ticking.
    if (it != p.timers.end()) {
        p.killTimer(it->second.qt_timer);
        p.by_qt_id.remove(it->second.qt_timer);
        p.timers.erase(it);
    }
    TimerEntry entry;
    // An interval of 0 is raised to 1 ms, because a zero Qt timer fires on every pass of the event
    // loop.
    entry.qt_timer = p.startTimer(static_cast<int>(std::max<UINT>(interval, 1)), Qt::PreciseTimer);
    entry.target = window;
    entry.callback = callback;
    // Qt returns 0 when it cannot start a timer. Nothing is registered then, and a previous timer
    // with this key is already gone.
    if (entry.qt_timer == 0)
        return 0;
    p.by_qt_id.insert(entry.qt_timer, key);
    p.timers.emplace(key, entry);
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    if (!pump())
        return FALSE;
    Pump& p = *pump();
    auto it = p.timers.find(TimerKey{window, id});
    if (it == p.timers.end())
        return FALSE;
    p.killTimer(it->second.qt_timer);
    p.by_qt_id.remove(it->second.qt_timer);
    p.timers.erase(it);
    return TRUE;
}

void ProcessPendingMessages()
{
    // Posted messages go first; processEvents then handles window system events and due timers,
    // along with whatever the first step posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Window calls ------------------------------------------------------------------

static QPoint client_offset(HWND window)
{
    // Gives the distance from the widget's corner to its client area, which the calls below use to
    // convert coordinates. Without a procedure it is zero, so the whole widget counts as client
    // area.
    WindowProcedure* proc = window_procedure(window);
    if (!proc)
        return {};
    RECT r = proc->client_area();
    return QPoint(r.left, r.top);
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL)
{
    if (!window)
        return FALSE;
    if (!rect) {
        window->update();
    } else {
        // The rectangle arrives in client coordinates. With the client area at (4, 23), the
        // rectangle 10, 10, 30, 20 updates the widget at (14, 33), 20 wide and 10 high.
        QPoint o = client_offset(window);
        window->update(QRect(rect->left + o.x(), rect->top + o.y(), rect->right - rect->left, rect->bottom - rect->top));
    }
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*)
{
    return window != nullptr;
}

BOOL UpdateWindow(HWND window)
{
    if (!window)
        return FALSE;
    // Paints before returning, whereas update() in InvalidateRect only schedules a paint for the
    // event loop.
    window->repaint();
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    // The handle is only looked up, never dereferenced. A widget without a registered procedure
    // does not count as a window.
    return window && window_procedure(window) != nullptr;
}

BOOL IsWindowVisible(HWND window)
{
    return window && window->isVisible();
}

BOOL IsWindowEnabled(HWND window)
{
    return window && window->isEnabled();
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (!window || !rect)
        return FALSE;
    if (WindowProcedure* proc = window_procedure(window)) {
        // Client coordinates start at zero, so only the size is kept: an area of 4, 23, 104, 83
        // gives 0, 0, 100, 60.
        RECT r = proc->client_area();
        *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    } else {
        *rect = RECT{0, 0, window->width(), window->height()};
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!window || !rect)
        return FALSE;
    QPoint p = window->mapToGlobal(QPoint(0, 0));
    *rect = RECT{p.x(), p.y(), p.x() + window->width(), p.y() + window->height()};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (!window || !point)
        return FALSE;
    QPoint p = window->mapToGlobal(QPoint(point->x, point->y) + client_offset(window));
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    if (!window || !point)
        return FALSE;
    // Undoes ClientToScreen: the offset added there before mapping is subtracted here after
    // mapping back.
    QPoint p = window->mapFromGlobal(QPoint(point->x, point->y)) - client_offset(window);
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

HWND GetFocus()
{
    return QApplication::focusWidget();
}

HWND SetFocus(HWND window)
{
    // Read before the change, since the caller gets the previous focus holder. A null window
    // leaves the focus as it is.
    HWND old = QApplication::focusWidget();
    if (window)
        window->setFocus(Qt::OtherFocusReason);
    return old;
}

HWND GetCapture()
{
    return QWidget::mouseGrabber();
}

HWND SetCapture(HWND window)
{
    HWND old = QWidget::mouseGrabber();
    // Qt lets only a visible widget grab the mouse, so a hidden window leaves the capture
    // unchanged.
    if (window && window->isVisible())
        window->grabMouse();
    return old;
}

BOOL ReleaseCapture()
{
    if (QWidget* w = QWidget::mouseGrabber())
        w->releaseMouse();
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

HWND GetParent(HWND window)
{
    return window ? window->parentWidget() : nullptr;
}

HWND GetActiveWindow()
{
    return QApplication::activeWindow();
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style)
{
    if (!rect)
        return FALSE;
    constexpr DWORD caption = 0x00C00000, thick = 0x00040000, border = 0x00800000, dlgframe = 0x00400000;
    constexpr DWORD tool = 0x00000080, client_edge = 0x00000200;
    int frame = 0;
    // The sizing frame is tested first because it wins over a caption: a window with both gets 8
    // pixels a side.
    if (style & thick)
        frame = 8;
    else if ((style & caption) || (style & dlgframe))
        frame = 3;
    else if (style & border)
        frame = 1;
    // The caption style is two bits, and the title height is added only when both are set. With
    // caption and sizing frame and no menu, 0, 0, 200, 100 grows to -8, -31, 208, 108.
    int title = (style & caption) == caption ? ((ex_style & tool) ? 17 : 23) : 0;
    int edge = (ex_style & client_edge) ? 2 : 0;
    rect->left -= frame + edge;
    rect->right += frame + edge;
    rect->top -= frame + title + edge + (menu ? 20 : 0);
    rect->bottom += frame + edge;
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    if (!window || !placement)
        return FALSE;
    // The window's own record comes first. If it declines, both fields are filled below from Qt's
    // state, overwriting anything it left in them.
    if (WindowProcedure* proc = window_procedure(window))
        if (proc->normal_placement(placement->showCmd, placement->rcNormalPosition))
            return TRUE;
    Qt::WindowStates states = window->windowState();
    // Minimized is tested first, so a window that is both minimized and maximized reports
    // minimized.
    placement->showCmd = (states & Qt::WindowMinimized)   ? SW_SHOWMINIMIZED
                         : (states & Qt::WindowMaximized) ? SW_SHOWMAXIMIZED
                                                          : SW_SHOWNORMAL;
    QRect g = placement->showCmd == SW_SHOWNORMAL || !window->normalGeometry().isValid() ? window->geometry()
                                                                                          : window->normalGeometry();
    // Right and bottom are computed from the size because QRect::right() and bottom() lie one
    // pixel short of the exclusive edges a RECT holds.
    RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    // Qt's geometry of a top-level window leaves out the frame, so it is added from the window's
    // styles. Without a procedure both styles are 0 and nothing is added.
    if (window->isWindow())
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    placement->rcNormalPosition = r;
    return TRUE;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!window)
        return FALSE;
    // Taken before the command runs, because the result reports the earlier visibility and not
    // success.
    BOOL was_visible = window->isVisible();
    switch (command) {
    case SW_HIDE: window->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: window->showMinimized(); break;
    case SW_SHOWMAXIMIZED: window->showMaximized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: window->showNormal(); break;
    default: window->show(); break;
    }
    return was_visible;
}
