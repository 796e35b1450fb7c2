// What a screen reader hears of a grid on a desktop: on an X server with an
// accessibility bus, Qt's accessibility is active, and the focus and
// selection events the grid raises for its cells reach Qt's clients as
// events on the cells. Run by the suite under Xvfb (see the fragment).
#include "grid_accessible_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace grid_test;

namespace {

// "<event> <child index> <name>" for every event on a cell of the grid.
std::vector<std::string>* heard = nullptr;
QObject* heard_object = nullptr;

void Hear(QAccessibleEvent* event)
{
    if (!heard || event->object() != heard_object || event->child() < 0)
        return;
    const char* kind = event->type() == QAccessible::Focus       ? "focus"
                       : event->type() == QAccessible::Selection ? "selection"
                                                                 : "other";
    QAccessibleInterface* cell = event->accessibleInterface();
    heard->push_back(std::string(kind) + " " + std::to_string(event->child()) + " " +
                     (cell ? cell->text(QAccessible::Name).toStdString() : "(none)"));
}

// The platform connects to the accessibility bus in the background.
bool WaitForAccessibility()
{
    for (int i = 0; i < 300 && !QAccessible::isActive(); ++i) {
        ui_test::process_events();
        QThread::msleep(10);
    }
    return QAccessible::isActive();
}

} // namespace

TEST_F(GridAccessibility, ScreenReaderHearsTheFocusAndSelectionOfCells)
{
    ASSERT_TRUE(WaitForAccessibility()) << "no accessibility bus";
    std::vector<std::string> log;
    heard = &log;
    heard_object = grid->Handle();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Hear);
    grid->SetRow(2);
    grid->SetFocus();
    ui_test::process_events();
    ui_test::key(Qt::Key_Down);
    ui_test::key(Qt::Key_Right);
    // A click on another row and column.
    const TRect r = grid->CellRect(1, 5);
    ui_test::click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QAccessible::installUpdateHandler(previous);
    heard = nullptr;
    // Child index = id - 1. The grid raises the events before its current
    // cell moves, so a name read during one goes by the column it leaves:
    // the first read after the current column changed names the column.
    EXPECT_EQ(log, (std::vector<std::string>{"selection 2001 Kolumna:Name:a1", "focus 2001 a1", "selection 3001 a2",
                                             "focus 3001 a2", "selection 3002 v-a2", "focus 3002 v-a2",
                                             "selection 5001 Kolumna:Name:c", "focus 5001 c"}));
}
