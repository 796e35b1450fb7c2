/*
 * Runs script lines against a live main window. RunLine() queues answers for modal windows, tries
 * the window's own print commands, and hands the rest to Script, with RunMore() supplying the
 * commands that need widgets. After each executed line Settle() lets events, the window and the
 * view catch up, so the next line sees the finished result. A line that opens a modal window may
 * stay on the stack while the driver runs queued lines through the same RunLine(), hence the depth
 * count. Commands report failure by throwing std::runtime_error.
 */
#include "platform/host/window_script.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/host/main_window.h"
#include "platform/host/model_view.h"
#include "platform/host/ribbon_bar.h"
#include "platform/host/user_input.h"
#include "platform/win/cell_probe.h"

namespace teskar {

namespace {

// Counts the events the application delivers, to tell when it is idle.
class EventCounter : public QObject {
public:
    // A filter on the application object sees the events of all objects in its thread, not just
    // those of one widget.
    EventCounter() { qApp->installEventFilter(this); }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent*) override
    {
        ++count;
        // False lets the event go on to its receiver; the counter only watches.
        return false;
    }
    long count = 0;
};

// Waiting for idle ends after this long even when events keep coming.
constexpr int IdleLimitMs = 10000;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Gives "X,Y WIDTHxHEIGHT", such as "10,20 300x200". relativeTo must be the widget itself or one
// of its ancestors, as mapTo() requires.
std::string Geometry(const QWidget* widget, const QWidget* relativeTo)
{
    QPoint at = widget->mapTo(relativeTo, QPoint(0, 0));
    return std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(widget->width()) + "x" +
           std::to_string(widget->height());
}

// The rest of a line after its first two words, as written.
std::string AfterTwoWords(const std::string& line)
{
    // Each round skips blanks, then a word. For "answer modal press OK" the position goes to 6,
    // then 12, and the text from 13 on is "press OK". With nothing after the second word the
    // result is empty.
    std::size_t at = 0;
    for (int word = 0; word < 2; ++word) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return {};
    }
    std::size_t start = line.find_first_not_of(" \t", at);
    return start == std::string::npos ? std::string() : line.substr(start);
}

} // namespace

WindowScript::WindowScript(Host& host, std::ostream& out, std::string folder, MainWindow& window)
    : Script(host, out, std::move(folder)), window_(window)
{
    // Queued lines come back through RunLine(), so they may use the same commands as the script,
    // nested inside the line that is still running.
    driver_ = std::make_unique<ModalDriver>([this](const std::string& line) { RunLine(line); },
                                            [this](const std::string& failure) {
                                                // A window that holds the script for ever: end here.
                                                out_ << "error: " << failure << "\n";
                                                // _Exit() runs no destructors and need not flush
                                                // streams, so the output is flushed by hand to keep
                                                // the error line.
                                                out_.flush();
                                                std::cerr << "teskar: " << failure << "\n";
                                                std::_Exit(1);
                                            });
    // Lets the main window ask whether answers are still queued. The function captures this
    // script, so it must not outlive it.
    window_.scriptQueued = [this] { return driver_->HasQueued(); };
}

WindowScript::~WindowScript()
{
    // The window is only referenced here and may live on; clearing the function keeps it from
    // calling into a destroyed script.
    window_.scriptQueued = nullptr;
}

void WindowScript::Settle()
{
    auto process = [] {
        // Handlers may post further events, so one pass is not enough. The fixed number of rounds
        // ends even when a widget keeps posting.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    };
    process();
    // The first pass lets handlers change the state that the window and view now pick up; the
    // second delivers the events this causes.
    window_.Sync();
    window_.View()->Refresh();
    process();
    // A window that closes without handing the activation on (a modal one
    // gives it back to the window that opened it) leaves the main window
    // active under a window manager; offscreen nothing would be, and keys
    // would go nowhere.
    if (!QApplication::activeWindow() && window_.isVisible()) {
        window_.activateWindow();
        process();
    }
}

void WindowScript::RunLine(const std::string& line)
{
    std::vector<std::string> w = ScriptWords(line);
    // Blank lines and comments leave before the depth count and without settling.
    if (w.empty() || w[0][0] == '#')
        return;
    // Depth is 1 for a line of the script itself and more for a line that runs while another has
    // not returned. Leave lowers it again even when the command throws.
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    // Only stores the command; it does not run here and no events are processed. The text is cut
    // from the raw line rather than joined from the words, so its quotes and spacing survive for
    // the later parse.
    if (w[0] == "answer" && w.size() > 1 && w[1] == "modal") {
        std::string queued = AfterTwoWords(line);
        if (queued.empty())
            throw std::runtime_error("usage: answer modal COMMAND");
        driver_->Queue(queued);
        return;
    }
    // Print() returns false for subjects it does not know, and these go on to the base class with
    // the other commands.
    if (!(w[0] == "print" && w.size() > 1 && Print(w)))
        Script::RunLine(line);
    Settle();
    // Only the outermost line takes the driver's failure. A nested line leaves it there, so that
    // it is raised in the script's own line and not inside the event loop of a modal window.
    if (depth_ == 1)
        if (std::string failure = driver_->TakeFailure(); !failure.empty())
            throw std::runtime_error(failure);
}

// Resolves an optional window argument: with no word at that position it takes the working window,
// otherwise a visible top-level window by name or title. It throws rather than return null for a
// name that is not found.
QWidget* WindowScript::Window(const std::vector<std::string>& w, std::size_t at)
{
    if (w.size() <= at)
        return input::WorkingWindow(&window_);
    QWidget* found = input::FindWindow(Q(w[at]));
    if (!found)
        throw std::runtime_error("no open window named " + w[at]);
    return found;
}

// Returns false for a command it does not know. The counts given to ScriptNeed() include the
// command word, so 2 means one argument; they come before any access to w[1] and beyond.
bool WindowScript::RunMore(const std::vector<std::string>& w)
{
    const std::string& command = w[0];
    if (command == "wait") {
        ScriptNeed(w, 2, "wait MS");
        Wait(ScriptInt(w[1]));
    } else if (command == "wait-idle") {
        WaitIdle();
    } else if (command == "keys") {
        ScriptNeed(w, 2, "keys KEYS");
        input::Keys(Q(w[1]), &window_);
    } else if (command == "type") {
        ScriptNeed(w, 2, "type TEXT");
        input::Type(Q(w[1]), &window_);
    } else if (command == "press") {
        ScriptNeed(w, 2, "press NAME|CAPTION [WINDOW]");
        input::Control control = Control(w, 1, 2, false);
        // Qt ignores clicks on disabled widgets without a word, so the line fails here instead of
        // seeming to succeed.
        if (!control.enabled)
            throw std::runtime_error("\"" + w[1] + "\" is disabled");
        // The rectangle is relative to control.widget, which may be the parent that draws the
        // control, so its centre and not the widget's is clicked.
        input::Click(control.widget, control.rect.center());
    } else if (command == "click-at") {
        ScriptNeed(w, 3, "click-at X Y [WINDOW]");
        QWidget* window = Window(w, 3);
        const QPoint point(ScriptInt(w[1]), ScriptInt(w[2]));
        // Outside the window childAt() finds nothing, and Click() would send the events to the
        // window itself with a point it does not contain.
        if (!window->rect().contains(point))
            throw std::runtime_error("the point " + w[1] + "," + w[2] + " lies outside the window \"" +
                                     window->windowTitle().toStdString() + "\"");
        input::Click(window, point);
    } else if (command == "click-cell" || command == "double-click-cell") {
        ClickCell(w, command == "double-click-cell");
    } else if (command == "menu") {
        ScriptNeed(w, 2, "menu CAPTION");
        // The active pop-up wins, so an open submenu is the one searched; the view's context menu
        // serves when no pop-up menu is active.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            menu = window_.View()->ContextMenu();
        if (!menu || !menu->isVisible())
            throw std::runtime_error("no menu is open");
        QAction* chosen = nullptr;
        // The item's text loses its '&' marks and shortcut, the script's word does not, so the
        // caption is written plain. The match is exact, and among equal captions the last one is
        // chosen.
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->text().remove('&').section('\t', 0, 0) == Q(w[1]))
                chosen = action;
        if (!chosen)
            throw std::runtime_error("the menu has no item \"" + w[1] + "\"");
        if (!chosen->isEnabled())
            throw std::runtime_error("the menu item \"" + w[1] + "\" is disabled");
        // Clicking the item's place in the menu, rather than triggering the action, lets the menu
        // close and react as it does for a user.
        input::Click(menu, menu->actionGeometry(chosen).center());
    } else if (command == "click-view" || command == "right-click-view") {
        ScriptNeed(w, 3, "click-view X Y [ctrl]");
        bool ctrl = w.size() > 3 && w[3] == "ctrl";
        input::Click(window_.View(), QPoint(ScriptInt(w[1]), ScriptInt(w[2])),
                     command == "click-view" ? Qt::LeftButton : Qt::RightButton, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    } else if (command == "click-object" || command == "right-click-object") {
        ScriptNeed(w, 2, "click-object ID [ctrl]");
        bool ctrl = w.size() > 2 && w[2] == "ctrl";
        ClickObject(ScriptId(w[1]), command == "click-object" ? Qt::LeftButton : Qt::RightButton,
                    ctrl ? Qt::ControlModifier : Qt::NoModifier);
    } else if (command == "grab") {
        ScriptNeed(w, 2, "grab FILE.png [WINDOW]");
        // Without a window argument this takes the main window, even while a modal window is open;
        // resize does the same.
        QWidget* window = w.size() > 2 ? Window(w, 2) : &window_;
        if (!window->grab().save(Q(Path(w[1])), "PNG"))
            throw std::runtime_error("cannot write the picture " + Path(w[1]));
        out_ << "grabbed \"" << window->windowTitle().toStdString() << "\" " << window->width() << "x" << window->height() << "\n";
    } else if (command == "resize") {
        ScriptNeed(w, 3, "resize WIDTH HEIGHT [WINDOW]");
        QWidget* window = w.size() > 3 ? Window(w, 3) : &window_;
        window->resize(ScriptInt(w[1]), ScriptInt(w[2]));
    } else if (command == "close") {
        // close() returns false when the window refuses its close event, which is a result to
        // print and not a failed line.
        bool closed = window_.close();
        out_ << (closed ? "main window closed\n" : "main window stays open\n");
    } else {
        return false;
    }
    return true;
}

// Searches one window only, the named or the working one, and throws when nothing matches, so
// callers can use control.widget without a null test.
input::Control WindowScript::Control(const std::vector<std::string>& w, std::size_t name, std::size_t window,
                                     bool hiddenToo)
{
    QWidget* in = Window(w, window);
    input::Control control = input::LocateControl(in, Q(w[name]), hiddenToo);
    if (!control.widget)
        throw std::runtime_error("nothing named or captioned \"" + w[name] + "\" in the window \"" +
                                 in->windowTitle().toStdString() + "\"");
    return control;
}

void WindowScript::PrintControl(const std::vector<std::string>& w)
{
    ScriptNeed(w, 3, "print control NAME [WINDOW]");
    // Hidden controls are included, because the line reports whether the control shows.
    input::Control c = Control(w, 2, 3, true);
    out_ << "control " << w[2] << ": \"" << c.caption.toStdString() << "\" " << (c.enabled ? "enabled" : "disabled")
         << " " << (c.visible ? "visible" : "hidden") << " " << (c.focused ? "focused" : "unfocused");
    if (!c.state.isEmpty())
        out_ << " " << c.state.toStdString();
    out_ << "\n";
}

// Expects at least two words, which RunLine() checks before calling. A false result has printed
// nothing, so the base class can still handle the line.
bool WindowScript::Print(const std::vector<std::string>& w)
{
    const std::string& what = w[1];
    if (what == "control")
        PrintControl(w);
    else if (what == "windows")
        PrintWindows();
    else if (what == "menu")
        PrintMenu();
    else if (what == "layout")
        PrintLayout();
    else
        return false;
    return true;
}

void WindowScript::PrintWindows()
{
    QWidget* blocking = BlockingWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Menus are top-level windows in Qt as well, but they have a print command of their own.
        if (!w->isVisible() || qobject_cast<QMenu*>(w))
            continue;
        out_ << "window \"" << w->windowTitle().toStdString() << "\" " << input::Describe(w).toStdString() << " "
             << w->width() << "x" << w->height() << (w->isModal() ? " modal" : "") << (w == blocking ? " (front)" : "")
             << (w == QApplication::activeWindow() ? " (active)" : "") << "\n";
    }
    // With no active window Qt reports no focus; the working window still knows which of its
    // children would have it.
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        if (QWidget* working = input::WorkingWindow(nullptr))
            focused = working->focusWidget();
    out_ << "focus: " << input::Describe(focused).toStdString() << "\n";
}

void WindowScript::PrintMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        menu = window_.View()->ContextMenu();
    if (!menu || !menu->isVisible())
        throw std::runtime_error("no menu is open");
    out_ << "menu:\n";
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            out_ << "  ---\n";
        else
            out_ << "  " << action->text().toStdString() << (action->icon().isNull() ? "" : " (picture)")
                 << (action->isEnabled() ? "" : " (disabled)") << "\n";
    }
}

// Prints positions relative to the main window, except for the children of a tab sheet, which are
// relative to their page. Hidden buttons are left out, while hidden children of a page are listed
// and marked.
void WindowScript::PrintLayout()
{
    MainWindow& m = window_;
    out_ << "main window " << m.width() << "x" << m.height() << "\n";
    out_ << "ribbon " << Geometry(m.Ribbon(), &m) << "\n";
    for (QToolButton* button : m.Ribbon()->findChildren<QToolButton*>()) {
        if (!button->isVisible() || !button->objectName().startsWith("ribbon-button-"))
            continue;
        // The prefix "ribbon-button-" has 14 characters, so "ribbon-button-7" prints as 7.
        out_ << "  button " << button->objectName().mid(14).toStdString() << " \"" << button->text().toStdString()
             << "\" " << Geometry(button, &m);
        if (!button->icon().isNull())
            out_ << " picture " << button->iconSize().width() << "x" << button->iconSize().height();
        out_ << "\n";
    }
    out_ << "view " << Geometry(m.View(), &m) << "\n";
    // With the side panel hidden the listing ends at the view, without any tab sheets.
    if (!m.SidePanel()->isVisible())
        return;
    out_ << "side panel " << Geometry(m.SidePanel(), &m) << "\n";
    for (const HostTabSheet& sheet : host_.ribbon.tabSheets) {
        QWidget* page = m.Page(sheet.id);
        // A sheet known to the host may have no page in the window; it is skipped.
        if (!page)
            continue;
        bool front = m.SidePanel()->currentWidget() == page;
        out_ << "  tab sheet " << sheet.id << " page " << page->width() << "x" << page->height() << (front ? " (front)" : "")
             << "\n";
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            out_ << "    " << input::Describe(child).toStdString() << " " << Geometry(child, page) << (child->isVisible() ? "" : " (hidden)") << "\n";
    }
}

// The script gives row before column, while CellProbe takes column before row; keep the swap when
// changing either.
void WindowScript::ClickCell(const std::vector<std::string>& w, bool twice)
{
    ScriptNeed(w, 3, "click-cell ROW COLUMN [GRID]");
    int row = ScriptInt(w[1]), col = ScriptInt(w[2]);
    QWidget* window = input::WorkingWindow(&window_);
    // The named grid, else the first grid of the working window.
    QList<QWidget*> candidates;
    if (w.size() > 3) {
        QWidget* named = input::LocateControl(window, Q(w[3])).widget;
        if (!named)
            throw std::runtime_error("no grid named " + w[3]);
        candidates.push_back(named);
    } else {
        candidates = window->findChildren<QWidget*>();
    }
    // Each visible candidate is asked for the cell, and a widget that does not answer is passed
    // over. So no grid type needs to be known here, and the first widget to answer gets the click.
    for (QWidget* grid : candidates) {
        if (!grid->isVisible())
            continue;
        CellProbe probe(col, row);
        QCoreApplication::sendEvent(grid, &probe);
        if (!probe.answered)
            continue;
        // The grid answered but has no visible area for this cell. The line fails rather than
        // trying another grid.
        if (probe.rect.isEmpty())
            throw std::runtime_error("the cell at row " + w[1] + ", column " + w[2] + " is not in view");
        input::Click(grid, probe.rect.center(), Qt::LeftButton, Qt::NoModifier, twice);
        return;
    }
    throw std::runtime_error("no grid to click in the window \"" + window->windowTitle().toStdString() + "\"");
}

void WindowScript::ClickObject(std::uint64_t id, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QPoint point;
    // The view supplies a point where the object shows; without one no click is sent, as it could
    // land on something else.
    if (!window_.View()->PointOf(id, point))
        throw std::runtime_error("the object " + std::to_string(id) + " does not show in the view");
    input::Click(window_.View(), point, button, modifiers);
}

// Events are handled throughout the wait, so timers fire and windows repaint. A time of zero or
// less returns at once, and a slow handler can make the wait longer than asked.
void WindowScript::Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, static_cast<int>(ms - timer.elapsed()));
}

// Idle means one full round in which the application delivers no event. A timer that is not yet
// due does not count as work. Reaching the limit ends the wait quietly, without failing the line.
void WindowScript::WaitIdle()
{
    EventCounter counter;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < IdleLimitMs) {
        // The count is taken before both calls, so an event delivered by either one leads to
        // another round.
        long before = counter.count;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (counter.count == before)
            return;
    }
}

} // namespace teskar
