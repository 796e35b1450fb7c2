// The application object, the screen, shortcuts and the exception rule.
#include "platform/vcl/control_widget.h"
#include "platform/vcl/forms.h"
#include "platform/win/activation.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <memory>

// These globals hold no application or screen themselves; they forward to function-local statics,
// so the real objects are built at first use and not in static initialization order.
ApplicationRef Application;
ScreenRef Screen;

namespace {

// Posted messages pass the application's message hook first.
bool application_filter(MSG& message, void*)
{
    TApplication* app = Application;
    bool handled = false;
    // Without a hook the message counts as unhandled, so false is returned.
    if (app->OnMessage)
        app->OnMessage(message, handled);
    return handled;
}

// The application object goes with the program, or with the library that
// carries it, and takes its message hook along.
struct ApplicationEnd {
    void operator()(TApplication* app) const
    {
        // The filter is cleared before the delete; the other way round, a message arriving in
        // between would reach the hook with the object already gone.
        win::set_message_filter(nullptr, nullptr);
        delete app;
    }
};

} // namespace

// The static is built once, on the first call, and later calls return the same pointer. The filter
// goes in after the object exists, and ApplicationEnd undoes both steps in reverse.
TApplication* ApplicationRef::operator->() const
{
    static const std::unique_ptr<TApplication, ApplicationEnd> app = [] {
        std::unique_ptr<TApplication, ApplicationEnd> a(new TApplication(nullptr));
        win::set_message_filter(application_filter, nullptr);
        return a;
    }();
    return app.get();
}

ApplicationRef::operator TApplication*() const
{
    return operator->();
}

TScreen* ScreenRef::operator->() const
{
    static const std::unique_ptr<TScreen> screen(new TScreen(nullptr));
    return screen.get();
}

ScreenRef::operator TScreen*() const
{
    return operator->();
}

// Runs body so that no exception from it reaches the caller directly. HandleException has to be
// called from inside the catch block, because it picks the error up through
// std::current_exception.
void run_guarded(TObject* sender, const std::function<void()>& body)
{
    try {
        body();
    } catch (...) {
        Application->HandleException(sender);
    }
}

// TApplication -----------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication()
{
    delete handle_;
}

void TApplication::ProcessMessages()
{
    ProcessPendingMessages();
}

// Blocks until at least one event arrives, unlike ProcessMessages, which deals with what is
// pending.
void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

HWND TApplication::Handle()
{
    // The helper window is created on the first request and not shown here; the destructor deletes
    // it.
    if (!handle_)
        handle_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    return handle_;
}

bool TApplication::IsShortCut(TMessage& message)
{
    bool handled = false;
    if (OnShortCut)
        OnShortCut(message, handled);
    return handled;
}

// Rethrows the current exception to sort it by type, then gives it to OnException or, without a
// handler, to ShowException. With no exception in flight it does nothing. An exception thrown by
// OnException itself leaves this method, since sibling catch clauses do not catch it.
void TApplication::HandleException(TObject* sender)
{
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (Exception& e) {
        if (OnException) {
            OnException(sender, &e);
            return;
        }
        ShowException(e);
    } catch (std::exception& e) {
        Exception wrapped(std::wstring(e.what(), e.what() + std::strlen(e.what())));
        if (OnException) {
            OnException(sender, &wrapped);
            return;
        }
        // The original object is passed on, not the wrapped copy, because ShowException looks for
        // ErrorBoxText with a dynamic_cast and the wrapper would hide it.
        ShowException(e);
    } catch (...) {
        Exception unknown(L"Unknown error");
        if (OnException) {
            OnException(sender, &unknown);
            return;
        }
        ShowException(unknown);
    }
}

// The text comes from Exception or ErrorBoxText when the error is one of these, otherwise from
// what() read as UTF-8. Only ErrorBoxText replaces the application title as caption and can ask to
// stay on top.
void TApplication::ShowException(const std::exception& error)
{
    QString text;
    QString caption = QString::fromStdWString(title_);
    bool onTop = false;
    if (auto* e = dynamic_cast<const Exception*>(&error)) {
        text = QString::fromStdWString(e->Message());
    } else if (auto* boxed = dynamic_cast<const ErrorBoxText*>(&error)) {
        text = QString::fromStdWString(boxed->BoxText());
        caption = QString::fromStdWString(boxed->BoxCaption());
        onTop = boxed->BoxOnTop();
    } else {
        text = QString::fromUtf8(error.what());
    }
    // "Disk full" is shown as "Disk full.", while text that already ends in a full stop, or is
    // empty, stays as it is.
    if (!text.isEmpty() && !text.endsWith(u'.'))
        text += u'.';
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    if (onTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Lives from just before exec until the function returns, so it spans the whole time the box
    // is open.
    win::ActivationKeeper activation;
    box.exec();
}

// TScreen ---------------------------------------------------------------------------------

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

// Covers the whole virtual desktop, so Left and Top can be negative when a monitor lies left of or
// above the primary one. A fixed size stands in when there is no screen.
TRect TScreen::DesktopRect() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return TRect(0, 0, 1920, 1080);
    QRect g = s->virtualGeometry();
    // QRect::right() and bottom() name the last pixel inside, while TRect ends one past it: a 1920
    // wide screen at 0 has right() 1919 and gives Right 1920.
    return TRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
}

TRect TScreen::WorkAreaRect() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return TRect(0, 0, 1920, 1080);
    QRect g = s->availableGeometry();
    return TRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
}

TWinControl* TScreen::ActiveControl() const
{
    // Focus may sit on an inner widget that belongs to no control, so the walk goes up to the
    // nearest parent that has one.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (TWinControl* c = FindControl(w))
            return c;
    return nullptr;
}

// The form of the focused control comes first. The active window is the fallback for a form in
// which no control has the focus.
TCustomForm* TScreen::ActiveCustomForm() const
{
    if (TWinControl* c = ActiveControl())
        if (TCustomForm* f = GetParentForm(c))
            return f;
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<TCustomForm*>(FindControl(w)))
            return f;
    return nullptr;
}

// Null also when the active form is a TCustomForm but not a TForm.
TForm* TScreen::ActiveForm() const
{
    return dynamic_cast<TForm*>(ActiveCustomForm());
}

static Qt::CursorShape cursor_shape(TCursor c)
{
    switch (c) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS:
    case crVSplit: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE:
    case crHSplit: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crNo:
    case crNoDrop: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crNone: return Qt::BlankCursor;
    default: return Qt::ArrowCursor;
    }
}

Qt::CursorShape qt_cursor(TCursor c)
{
    return cursor_shape(c);
}

// Keeps at most one cursor on Qt's override stack: the old one is popped before the new one is
// pushed. crDefault stands for nothing pushed, so going from crHourGlass to crDefault only pops.
void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    if (cursor_ != crDefault)
        QGuiApplication::restoreOverrideCursor();
    cursor_ = cursor;
    if (cursor != crDefault)
        QGuiApplication::setOverrideCursor(QCursor(cursor_shape(cursor)));
}

void TScreen::remove_form(TCustomForm* form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

// Shortcuts ---------------------------------------------------------------------------------

TShortCut ShortCut(WORD key, TShiftState shift)
{
    // The low byte holds the key and the flags lie above it, so Ctrl+S is 0x53 | scCtrl. Higher
    // bits of key are dropped so that they cannot pass for flags.
    TShortCut s = key & 0xFF;
    if (shift.Contains(ssShift)) s |= scShift;
    if (shift.Contains(ssCtrl)) s |= scCtrl;
    if (shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut shortcut, WORD& key, TShiftState& shift)
{
    key = shortcut & 0xFF;
    shift = TShiftState();
    if (shortcut & scShift) shift << ssShift;
    if (shortcut & scCtrl) shift << ssCtrl;
    if (shortcut & scAlt) shift << ssAlt;
}

TShortCut ShortCutFromMessage(const TMessage& message)
{
    return ShortCut(static_cast<WORD>(message.WParam), KeyDataToShiftState(message.LParam));
}

namespace {

struct KeyName {
    WORD key;
    const wchar_t* name;
};

// Keys whose names cannot be worked out from the code; letters, digits and F1 to F12 are handled
// in ShortCutToText.
const KeyName key_names[] = {
    {VK_BACK, L"BkSp"},   {VK_TAB, L"Tab"},    {VK_ESCAPE, L"Esc"},   {VK_RETURN, L"Enter"}, {VK_SPACE, L"Space"},
    {VK_PRIOR, L"PgUp"},  {VK_NEXT, L"PgDn"},  {VK_END, L"End"},      {VK_HOME, L"Home"},    {VK_LEFT, L"Left"},
    {VK_UP, L"Up"},       {VK_RIGHT, L"Right"}, {VK_DOWN, L"Down"},   {VK_INSERT, L"Ins"},   {VK_DELETE, L"Del"},
};

} // namespace

// Writes the modifiers in the fixed order Shift, Ctrl, Alt, then the key. A key without a name
// gives an empty string even when modifiers are set.
std::wstring ShortCutToText(TShortCut shortcut)
{
    WORD key = shortcut & 0xFF;
    std::wstring name;
    for (const KeyName& k : key_names)
        if (k.key == key)
            name = k.name;
    if (name.empty()) {
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
            name = std::wstring(1, static_cast<wchar_t>(key));
        else if (key >= VK_F1 && key <= VK_F12)
            name = L"F" + std::to_wstring(key - VK_F1 + 1);
        else
            return {};
    }
    std::wstring prefix;
    if (shortcut & scShift) prefix += L"Shift+";
    if (shortcut & scCtrl) prefix += L"Ctrl+";
    if (shortcut & scAlt) prefix += L"Alt+";
    return prefix + name;
}

// Inverts ShortCutToText by trying the candidates until one gives exactly this text. Case and
// modifier order therefore matter: "Shift+Ctrl+S" is found, "Ctrl+Shift+S" gives scNone. The loop
// ends when the unsigned counter wraps to 0, and the mask skips values with bits between the key
// byte and the modifier flags.
TShortCut TextToShortCut(const std::wstring& text)
{
    for (TShortCut s = 1; s != 0; ++s)
        if ((s & 0x1F00) == 0 && ShortCutToText(s) == text)
            return s;
    return scNone;
}
