// Test support for controls on the offscreen platform.
#include "tests/support/ui_support.h"
#include "platform/vcl/control_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace ui_test {

// Repeated calls are harmless: once an application exists, whoever made it, the function returns
// at once.
void ensure_application()
{
    if (QApplication::instance())
        return;
    // Qt reads this variable while the QApplication is constructed, so it must be set first. A
    // platform already chosen in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, hence the static storage.
    static int argc = 1;
    static char name[] = "lumora-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QImage grab(TWinControl* control)
{
    HWND w = control->Handle();
    QImage image(w->size(), QImage::Format_RGB32);
    // The fill must come before rendering, so that a pixel nobody painted can be told from a
    // painted one.
    image.fill(untouched);
    // The empty region means the whole widget. Without the DrawWindowBackground flag Qt does not
    // force a background into the image, which would cover the fill.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool save_png(TWinControl* control, const std::string& path)
{
    return grab(control).save(QString::fromStdString(path), "PNG");
}

// The point must lie inside the image. QRgb and COLORREF hold red and blue at opposite ends, so
// the channels are repacked one by one.
COLORREF pixel(const QImage& image, int x, int y)
{
    QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

int luminance(COLORREF c)
{
    // The weights add up to 1000, so white gives 255 and the result stays in 0 to 255. Pure red
    // gives 255 * 299 / 1000 = 76.
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

// Right and Bottom are exclusive and the rectangle is clipped to the image. If nothing remains the
// result is 255, the same as for an all-white area.
int darkest(const QImage& image, const TRect& rect)
{
    int least = 255;
    for (int y = std::max(0, rect.Top); y < std::min(image.height(), rect.Bottom); ++y)
        for (int x = std::max(0, rect.Left); x < std::min(image.width(), rect.Right); ++x)
            least = std::min(least, luminance(pixel(image, x, y)));
    return least;
}

namespace {

// The widget and widget point of a control's client point.
QWidget* target(TControl* control, int& x, int& y)
{
    // Climbs to the nearest windowed control, adding offsets on the way: point (3, 4) of a
    // non-windowed control at (10, 20) becomes (13, 24) in its parent. The control must be
    // windowed or have a windowed ancestor.
    TControl* c = control;
    while (c && !dynamic_cast<TWinControl*>(c)) {
        x += c->Left();
        y += c->Top();
        c = c->Parent();
    }
    auto* w = static_cast<TWinControl*>(c);
    // Mouse events need widget coordinates, so the origin of the client area within the widget is
    // added last.
    RECT ca = w->client_area();
    x += ca.left;
    y += ca.top;
    return w->Handle();
}

void send_mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons buttons,
                Qt::KeyboardModifiers mods)
{
    // Here b is the button that changed and buttons those held afterwards, which is why a release
    // passes NoButton. sendEvent delivers synchronously, so the handlers have run when this
    // returns.
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), b, buttons, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

void click(TControl* control, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    QWidget* w = target(control, x, y);
    send_mouse(w, QEvent::MouseButtonPress, QPoint(x, y), button, button, mods);
    send_mouse(w, QEvent::MouseButtonRelease, QPoint(x, y), button, Qt::NoButton, mods);
}

void double_click(TControl* control, int x, int y)
{
    QWidget* w = target(control, x, y);
    QPoint p(x, y);
    send_mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send_mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press,
    // and a release still follows it.
    send_mouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send_mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void wheel(TControl* control, int delta)
{
    int x = 1, y = 1;
    QWidget* w = target(control, x, y);
    QPoint p(x, y);
    // The delta goes into the vertical angle; the pixel delta stays null.
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void key(int qt_key, Qt::KeyboardModifiers mods, const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(w, &press);
    // The press may have moved the focus or closed the window, so the focused widget is looked up
    // again and the release may go to another widget or to none.
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, qt_key, mods, text);
        QApplication::sendEvent(now, &release);
    }
}

void type(const QString& text)
{
    for (QChar c : text) {
        // Letters count from Key_A: 'c' becomes 'C', 2 past 'A', hence Key_C. Other characters use
        // their own code, which for printable ASCII equals the Qt key.
        int k = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        key(k, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

void process_events()
{
    ProcessPendingMessages();
}

void answer_modal(std::function<void(TCustomForm*)> answer)
{
    // The zero timer fires once an event loop runs, so this must be called before the form is
    // shown. If no form is modal by then, the answer is dropped without a retry.
    QTimer::singleShot(0, [answer] {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->Modal()) {
                answer(Screen->Forms(i));
                return;
            }
    });
}

void answer_popup(const std::wstring& caption)
{
    QTimer::singleShot(0, [caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QString wanted = QString::fromStdWString(caption);
        // Qt keeps the shortcut after a tab in the action text, so "Copy\tCtrl+C" matches the
        // caption "Copy".
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == wanted) {
                a->trigger();
                break;
            }
        // trigger() does not close the menu. Closing it here also ends a popup in which no item
        // matched.
        menu->close();
    });
}

void answer_message_box(std::wstring* text_out)
{
    // The pointer is used after this function has returned, so the string must live until the
    // timer fires. Null means the text is not wanted.
    QTimer::singleShot(0, [text_out] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (text_out)
            *text_out = box->text().toStdWString();
        // Ends the box with the result Ok, without looking up a button.
        box->done(QMessageBox::Ok);
    });
}

} // namespace ui_test
