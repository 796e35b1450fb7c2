// The accessibility of Qt reads the accessible objects that windows hand out
// in their WM_GETOBJECT answer, and hears their win events: a screen reader
// on the desktop then reads a grid's rows and cells as a Windows client
// would through Active Accessibility.
#include "platform/win/accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>
#include <set>

namespace {

VARIANT ChildId(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

QString TakeString(BSTR text)
{
    QString out = text ? QString::fromWCharArray(text, static_cast<int>(SysStringLen(text))) : QString();
    SysFreeString(text);
    return out;
}

QAccessible::Role RoleOf(LONG role)
{
    switch (role) {
    case ROLE_SYSTEM_WINDOW: return QAccessible::Window;
    case ROLE_SYSTEM_CLIENT: return QAccessible::Client;
    case ROLE_SYSTEM_TABLE: return QAccessible::Table;
    case ROLE_SYSTEM_ROW: return QAccessible::Row;
    case ROLE_SYSTEM_CELL: return QAccessible::Cell;
    default: return QAccessible::Client;
    }
}

QAccessible::State StateOf(DWORD bits)
{
    QAccessible::State state;
    state.disabled = (bits & STATE_SYSTEM_UNAVAILABLE) != 0;
    state.selected = (bits & STATE_SYSTEM_SELECTED) != 0;
    state.focused = (bits & STATE_SYSTEM_FOCUSED) != 0;
    state.invisible = (bits & STATE_SYSTEM_INVISIBLE) != 0;
    state.focusable = (bits & STATE_SYSTEM_FOCUSABLE) != 0;
    state.selectable = (bits & STATE_SYSTEM_SELECTABLE) != 0;
    return state;
}

class AccessibleChild;

// A widget through the accessible object it handed out; its children are
// the object's child ids 1 .. count, as child index id - 1.
class AccessibleWindow final : public QAccessibleInterface {
public:
    AccessibleWindow(QWidget* widget, IAccessible* object) : widget_(widget), object_(object) {}
    ~AccessibleWindow() override;

    bool isValid() const override
    {
        LONG count = 0;
        return widget_ && SUCCEEDED(object_->get_accChildCount(&count));
    }
    QObject* object() const override { return widget_; }
    QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        QWidget* up = widget_ ? widget_->parentWidget() : nullptr;
        return up ? QAccessible::queryAccessibleInterface(up) : nullptr;
    }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override
    {
        const int own = ownChildCount();
        return own > 0 ? own : static_cast<int>(childWindows().size());
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override
    {
        VARIANT focus;
        if (object_->get_accFocus(&focus) != S_OK)
            return nullptr;
        LONG id = focus.vt == VT_I4 ? focus.lVal : CHILDID_SELF;
        VariantClear(&focus);
        if (id == CHILDID_SELF) {
            // The object names the window; the cell is its selection.
            VARIANT selection;
            if (object_->get_accSelection(&selection) == S_OK && selection.vt == VT_I4)
                id = selection.lVal;
            VariantClear(&selection);
        }
        return id > 0 ? child(static_cast<int>(id - 1)) : nullptr;
    }
    QString text(QAccessible::Text t) const override { return text_of(CHILDID_SELF, t); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!widget_)
            return {};
        return QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
    }
    QAccessible::Role role() const override { return role_of(CHILDID_SELF); }
    QAccessible::State state() const override { return state_of(CHILDID_SELF); }

    QString text_of(LONG id, QAccessible::Text t) const
    {
        BSTR out = nullptr;
        HRESULT hr = E_NOTIMPL;
        switch (t) {
        case QAccessible::Name: hr = object_->get_accName(ChildId(id), &out); break;
        case QAccessible::Value: hr = object_->get_accValue(ChildId(id), &out); break;
        case QAccessible::Description: hr = object_->get_accDescription(ChildId(id), &out); break;
        case QAccessible::Help: hr = object_->get_accHelp(ChildId(id), &out); break;
        default: break;
        }
        if (FAILED(hr)) {
            SysFreeString(out);
            return {};
        }
        return TakeString(out);
    }
    QAccessible::Role role_of(LONG id) const
    {
        VARIANT role;
        LONG value = ROLE_SYSTEM_CLIENT;
        if (SUCCEEDED(object_->get_accRole(ChildId(id), &role)) && role.vt == VT_I4)
            value = role.lVal;
        VariantClear(&role);
        return RoleOf(value);
    }
    QAccessible::State state_of(LONG id) const
    {
        VARIANT state;
        DWORD bits = 0;
        if (SUCCEEDED(object_->get_accState(ChildId(id), &state)) && state.vt == VT_I4)
            bits = static_cast<DWORD>(state.lVal);
        VariantClear(&state);
        return StateOf(bits);
    }

private:
    int ownChildCount() const
    {
        LONG count = 0;
        return SUCCEEDED(object_->get_accChildCount(&count)) ? static_cast<int>(count) : 0;
    }
    // An object that names no children of its own leaves them to the window
    // tree, as the system's does: the window's child windows, in their order.
    QList<QWidget*> childWindows() const
    {
        QList<QWidget*> windows;
        if (widget_)
            for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->isWindow())
                    windows.append(child);
        return windows;
    }
    // Children made for another set of rows go: the object numbers its
    // children by row and column, so once the count changes an interface
    // made before would answer for a row that moved or no longer exists.
    void drop_stale_children() const;

    QPointer<QWidget> widget_;
    IAccessible* object_;
    mutable std::map<int, AccessibleChild*> children_;
    mutable int children_count_ = 0;  // the child count the children were made for
};

// One child id of a window's object: a simple element without an object.
class AccessibleChild final : public QAccessibleInterface {
public:
    AccessibleChild(const AccessibleWindow* window, LONG id)
        : window_(window), id_(id), made_for_(window->childCount())
    {
    }

    // Valid only for the rows it was made for.
    bool isValid() const override { return window_->isValid() && window_->childCount() == made_for_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->window(); }
    QAccessibleInterface* parent() const override { return const_cast<AccessibleWindow*>(window_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return window_->text_of(id_, t); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return window_->role_of(id_); }
    QAccessible::State state() const override { return window_->state_of(id_); }

    LONG id() const { return id_; }

private:
    const AccessibleWindow* window_;
    LONG id_;
    int made_for_;  // the window's child count when it was made
};

AccessibleWindow::~AccessibleWindow()
{
    for (auto& [index, child] : children_)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
    object_->Release();
}

void AccessibleWindow::drop_stale_children() const
{
    const int count = childCount();
    if (count == children_count_)
        return;
    children_count_ = count;
    // Deleting an interface takes it out of the registry, so a client that
    // kept its id finds nothing instead of another row.
    std::map<int, AccessibleChild*> stale;
    stale.swap(children_);
    for (auto& [index, child] : stale)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
}

QAccessibleInterface* AccessibleWindow::child(int index) const
{
    drop_stale_children();
    if (index < 0 || index >= childCount())
        return nullptr;
    if (ownChildCount() == 0)
        return QAccessible::queryAccessibleInterface(childWindows().at(index));
    auto it = children_.find(index);
    if (it != children_.end())
        return it->second;
    auto* made = new AccessibleChild(this, static_cast<LONG>(index) + 1);
    QAccessible::registerAccessibleInterface(made);
    children_[index] = made;
    return made;
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
    drop_stale_children();
    if (ownChildCount() == 0)
        return child ? static_cast<int>(childWindows().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    for (auto& [index, made] : children_)
        if (made == child)
            return index;
    return -1;
}

// Windows that announced events of their client object: only the object the
// window hands out can describe it and its children.
std::set<QObject*>& AnnouncingWindows()
{
    static std::set<QObject*> windows;
    return windows;
}

void NoteAnnouncing(QWidget* window)
{
    if (AnnouncingWindows().insert(window).second)
        QObject::connect(window, &QObject::destroyed, [](QObject* gone) { AnnouncingWindows().erase(gone); });
}

QAccessibleInterface* Probe(QWidget* widget);

// Widgets whose window hands out an accessible object are read through it.
// The window is asked only when an assistive client listens or when it has
// children to describe, so that windows are not made to build objects that
// nobody reads.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !win::window_procedure(widget))
        return nullptr;
    if (!QAccessible::isActive() && !AnnouncingWindows().count(widget))
        return nullptr;
    return Probe(widget);
}

QAccessibleInterface* Probe(QWidget* widget)
{
    LRESULT answer = SendMessageW(widget, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    if (answer <= 0)
        return nullptr;
    IAccessible* accessible = nullptr;
    if (FAILED(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&accessible))) || !accessible)
        return nullptr;
    return new AccessibleWindow(widget, accessible);
}

// Focus and selection of a child become Qt's events on that child.
void Forward(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (!window || object != OBJID_CLIENT)
        return;
    // A window that raises events of its client object (of the object itself,
    // child 0, or of its children) hands out an object worth reading.
    if (child >= 0 && !AnnouncingWindows().count(window)) {
        NoteAnnouncing(window);
        // An interface made for the widget before it announced children is
        // replaced by one over the object the window hands out.
        QAccessibleInterface* known = QAccessible::queryAccessibleInterface(window);
        if (known && !dynamic_cast<AccessibleWindow*>(known)) {
            if (QAccessibleInterface* ours = Probe(window)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
                QAccessible::registerAccessibleInterface(ours);
            }
        }
    }
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent forwarded(window, event == EVENT_OBJECT_FOCUS ? QAccessible::Focus : QAccessible::Selection);
    if (child > 0)
        forwarded.setChild(static_cast<int>(child - 1));
    QAccessible::updateAccessibility(&forwarded);
}

// The factory asked last decides first; the widgets' own factory comes with
// the application, so ours moves behind it once the application exists.
void PutFactoryLast()
{
    static bool last = false;
    if (last || !QCoreApplication::instance())
        return;
    last = true;
    QAccessible::removeFactory(Factory);
    QAccessible::installFactory(Factory);
}

// The first event of a widget comes after the application has put its
// factories in place and before any widget is shown or focused.
class FirstEvent final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent*) override
    {
        if (!object->isWidgetType())
            return false;
        PutFactoryLast();
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }
};

// The watcher lives in the application, but its code in this library: a
// library unloaded before the application ends takes the watcher with it.
QPointer<QObject> firstEventWatcher;

struct DeleteWatcherAtUnload {
    ~DeleteWatcherAtUnload() { delete firstEventWatcher.data(); }
} deleteWatcherAtUnload;

void AfterApplicationStart()
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* watcher = new FirstEvent(app);
    firstEventWatcher = watcher;
    app->installEventFilter(watcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AfterApplicationStart)

namespace win {

void install_qt_accessibility()
{
    static bool installed = false;
    if (installed) {
        PutFactoryLast();
        return;
    }
    installed = true;
    QAccessible::installFactory(Factory);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, Forward, 0, 0, WINEVENT_INCONTEXT);
    // A library that carries this code may be unloaded while the
    // application goes on: neither its factory nor its hook may outlive it.
    // Made after the hook list, so it goes before the list does.
    static struct RemoveAtUnload {
        HWINEVENTHOOK hook;
        ~RemoveAtUnload()
        {
            QAccessible::removeFactory(Factory);
            UnhookWinEvent(hook);
        }
    } removeAtUnload{hook};
    PutFactoryLast();
}

} // namespace win
