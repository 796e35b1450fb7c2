// An owner-drawn popup menu as a person uses it: the highlight follows the
// mouse and the arrow keys on the screen, and the owner is told which item
// is selected.
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ui_test;

using OwnerDrawnMenu = FormTest;

// Lets the window system's paints run: a repaint asked for is done by now.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 40)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The menu as it stands on the screen (not painted again for the picture).
QImage Screen(QMenu* menu)
{
    Settle();
    return QGuiApplication::primaryScreen()->grabWindow(menu->winId()).toImage();
}

// The mouse moved onto the middle of an item, to the widget under it.
void MoveOnto(QMenu* menu, QAction* action)
{
    const QPoint at = menu->actionGeometry(action).center();
    QWidget* under = menu->childAt(at);
    QWidget* target = under ? under : menu;
    const QPoint local = target->mapFrom(menu, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

void Press(QMenu* menu, int qtKey)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : menu, &press);
}

TEST_F(OwnerDrawnMenu, TheItemUnderTheMouseOrChosenByKeysIsDrawnSelected)
{
    auto* menu = new TPopupMenu(form);
    menu->SetOwnerDraw(true);
    std::vector<std::string> thirdDrawn;
    for (const wchar_t* caption : {L"First", L"Second", L"-", L"Disabled", L"Third"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    menu->Items()->Items(3)->SetEnabled(false);
    // The last item draws itself, as the plugin's menus do.
    TMenuItem* third = menu->Items()->Items(4);
    third->OnAdvancedDrawItem = [&thirdDrawn](TObject*, TCanvas* canvas, TRect rect, TOwnerDrawState state) {
        thirdDrawn.push_back(state.Contains(odSelected) ? "selected" : "plain");
        canvas->Brush()->SetColor(state.Contains(odSelected) ? clHighlight : clMenu);
        canvas->FillRect(rect);
        canvas->Font()->SetColor(state.Contains(odSelected) ? clHighlightText : clMenuText);
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(rect.Left + 28, rect.Top + 3, L"Third");
    };
    form->Show();

    const COLORREF highlight = ColorToRGB(clHighlight);
    // Which rows show the highlight at their right end, where no text lies.
    std::string shown;
    auto highlighted = [&](QMenu* m) {
        const QImage screen = Screen(m);
        std::string rows;
        for (QAction* a : m->actions()) {
            const QRect g = m->actionGeometry(a);
            rows += pixel(screen, g.right() - 2, g.center().y()) == highlight ? '#' : '.';
        }
        return rows;
    };
    std::vector<std::string> steps;
    int darkestDisabled = 0;
    QTimer::singleShot(5, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(m, nullptr);
        const QList<QAction*> actions = m->actions();
        steps.push_back("open " + highlighted(m));
        MoveOnto(m, actions[1]);
        steps.push_back("mouse on Second " + highlighted(m));
        std::filesystem::create_directories("vcl_pictures");
        Screen(m).save("vcl_pictures/menu-hover.png");
        MoveOnto(m, actions[4]);
        Screen(m).save("vcl_pictures/menu-hover-own-drawing.png");
        MoveOnto(m, actions[0]);
        steps.push_back("mouse on First " + highlighted(m));
        Press(m, Qt::Key_Down);
        steps.push_back("Down " + highlighted(m));
        thirdDrawn.clear();
        Press(m, Qt::Key_Down);
        steps.push_back("Down past the line and the disabled item " + highlighted(m));
        MoveOnto(m, actions[2]);
        steps.push_back("mouse on the line " + highlighted(m));
        // The disabled item's text is grey, not black.
        const QImage screen = Screen(m);
        const QRect g = m->actionGeometry(actions[3]);
        darkestDisabled = darkest(screen, TRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1));
        m->close();
    });
    menu->Popup(10, 10);
    EXPECT_EQ(steps, (std::vector<std::string>{"open .....", "mouse on Second .#...", "mouse on First #....",
                                               "Down .#...", "Down past the line and the disabled item ....#",
                                               "mouse on the line ....."}));
    ASSERT_FALSE(thirdDrawn.empty());
    EXPECT_EQ(thirdDrawn.front(), "selected") << "the owner's state carries the selection";
    EXPECT_EQ(thirdDrawn.back(), "plain");
    const int grey = luminance(ColorToRGB(clGrayText));
    EXPECT_GE(darkestDisabled, grey - 8);
    EXPECT_LT(darkestDisabled, 200) << "the disabled item still shows its caption";
}

} // namespace
