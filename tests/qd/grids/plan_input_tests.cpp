/*
 * Drives a shown TPlan with synthetic mouse, wheel and key events and checks what its owner is
 * told. The PlanInput callbacks write moves and links into a log and change no work, so the bars
 * keep their days between drags. Tests name days and rows, which x() and y() turn into client
 * pixels and mouse() into widget pixels. PlanEditor adds editable columns whose values live in the
 * fixture and logs each editor exit separately. Comparing whole logs makes an unexpected extra
 * event fail a test too.
 */
#include "qd/grids/plan.h"

#include "platform/vcl/grid_model.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/timer.h"
#include "platform/win/locale.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace QD;

// A plan with two columns and four rows; rows 0 and 1 carry a bar each
// (days 2-7 and 10-14), row 2 a long bar, row 3 nothing. The owner's
// events are logged as text.
class PlanInput : public ::testing::Test {
protected:
    // OnGetWorks has to be set before SetTree, because SetTree builds the rows and asks for their
    // bars. The column widths 120 and 50 fix the pixel positions used in the tests: the second
    // column spans 120 to 170, and the day area starts after it.
    void SetUp() override
    {
        ui_test::ensure_application();
        form.reset(NewObject<TForm>(nullptr));
        form->SetClientSize(640, 360);
        plan = new TPlan(form.get());
        plan->SetParent(form.get());
        plan->HandleNeeded();
        plan->SetBounds(0, 0, 602, 302);
        plan->Columns()->AddColumn()->SetWidth(120);
        plan->Columns()->AddColumn()->SetWidth(50);
        for (int i = 0; i < 4; ++i)
            tree.add_root(new Smp_Node_Ex);
        plan->OnGetWorks = [](TObject*, TRow* row) {
            static const int spans[3][2] = {{2, 7}, {10, 14}, {1, 20}};
            // There are four rows but only three spans, so this check also keeps the index inside
            // the array.
            if (row->Index < 3) {
                TWork work{spans[row->Index][0], spans[row->Index][1]};
                work.Color = clBlue;
                // Tags start at 1, which leaves 0 free to stand for "no work" in the key test.
                work.Tag = row->Index + 1;
                row->Works.push_back(work);
            }
        };
        plan->OnMoveWork = [this](TObject*, TWork* work, int offset) {
            log << "move " << work->Tag << " by " << offset << ";";
        };
        plan->OnSetLink = [this](TObject*, TWork* first, TLinkType first_type, TWork* second, TLinkType second_type) {
            log << "link " << first->Tag << (first_type == ltStop ? " stop" : " start") << " to " << second->Tag
                << (second_type == ltStop ? " stop" : " start") << ";";
        };
        plan->Days.SetMax(400);
        plan->SetTree(static_cast<Smp_Node_Ex*>(tree.first_root));
        form->Show();
        ui_test::process_events();
    }

    QWidget* widget() { return reinterpret_cast<QWidget*>(plan->Handle()); }
    // DayToX and RowToY count from the client area while Qt counts from the widget's corner, so
    // the client area's offset is added.
    QPoint to_widget(int x, int y)
    {
        RECT area = plan->client_area();
        return QPoint(x + area.left, y + area.top);
    }
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QPoint p = to_widget(x, y);
        QMouseEvent e(type, QPointF(p), QPointF(widget()->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        // sendEvent delivers before it returns, so a test can check the result on its next line.
        // It also names the receiver, so a point outside the visible widget still arrives.
        QApplication::sendEvent(widget(), &e);
    }
    void press(int x, int y) { mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    // Qt gives a move no causing button and lists held buttons only in the mask. The hover tests
    // use this helper too, so their moves also carry a held left button.
    void move(int x, int y) { mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void release(int x, int y) { mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    // The coordinates are computed before the press, so scrolling or resizing during the drag does
    // not bend the mouse path.
    void drag(int x0, int y0, int x1, int y1)
    {
        press(x0, y0);
        move((x0 + x1) / 2, (y0 + y1) / 2);
        move(x1, y1);
        release(x1, y1);
    }
    int x(int day) const { return plan->DayToX(day, false); }
    int y(int row) const { return plan->RowToY(row) + plan->Rows.RowHeight / 2; }

    std::unique_ptr<TForm> form;
    TPlan* plan = nullptr;
    Smp_Tree tree;
    std::ostringstream log;
};

// The press lands one pixel inside the start edge of an unselected work. It selects the work and
// moves it, whereas the edge of a work that is already selected starts a link.
TEST_F(PlanInput, FirstPressOnAWorkMovesItEvenAtItsEdge)
{
    const int w = plan->Days.DayWidth;
    drag(x(2) + 1, y(0), x(2) + 1 + 3 * w, y(0));
    EXPECT_EQ(log.str(), "move 1 by 3;");
    ASSERT_NE(plan->SelectedWork(), nullptr);
    EXPECT_EQ(plan->SelectedWork()->Tag, 1);
    EXPECT_EQ(plan->DragMode(), TDragMode::None);
    // The body of the selected work moves it again; a drop on the same day reports nothing.
    drag(x(4), y(0), x(4) - 2 * w, y(0));
    // Two pixels stay within the same day, so the offset is 0 and OnMoveWork is not called.
    drag(x(4), y(0), x(4) + 2, y(0));
    EXPECT_EQ(log.str(), "move 1 by 3;move 1 by -2;");
}

// The work must be selected first, or the drag from its stop edge would move it. Day 7 is the stop
// of work 1 and day 10 the start of work 2, which gives "1 stop to 2 start".
TEST_F(PlanInput, EdgeOfTheSelectedWorkDrawsALinkToAnotherWorksEdge)
{
    plan->SelectWork(&plan->Rows.Item(0)->Works[0]);
    drag(x(7), y(0), x(10) + 1, y(1));
    EXPECT_EQ(log.str(), "link 1 stop to 2 start;");
    // A drop on empty days, or back onto the work itself, reports nothing.
    drag(x(7), y(0), x(30), y(3));
    drag(x(7), y(0), x(2), y(0));
    EXPECT_EQ(log.str(), "link 1 stop to 2 start;");
}

TEST_F(PlanInput, ReadOnlyPlanSelectsButNeverDrags)
{
    plan->ReadOnly = true;
    const int w = plan->Days.DayWidth;
    drag(x(3), y(0), x(3) + 3 * w, y(0));
    // Selecting the work makes its edge a place where a link would start, so the second drag tries
    // the other kind of drag as well.
    plan->SelectWork(&plan->Rows.Item(0)->Works[0]);
    drag(x(7), y(0), x(10) + 1, y(1));
    EXPECT_EQ(log.str(), "");
    ASSERT_NE(plan->SelectedWork(), nullptr);
    EXPECT_EQ(plan->SelectedWork()->Tag, 1);
}

// Refusing a work does not refuse its row: the press on work 2 leaves no work selected but still
// makes row 1 current. The later refusal of row 3 therefore falls back to row 1, not row 0. The
// rule accepts a null work, so clearing the selection stays allowed.
TEST_F(PlanInput, RefusedSelectionKeepsTheOldOne)
{
    plan->OnSelectWork = [](TObject*, TWork* work) { return !work || work->Tag != 2; };
    press(x(12), y(1));
    release(x(12), y(1));
    EXPECT_EQ(plan->SelectedWork(), nullptr);
    plan->OnSelectCell = [](TObject*, int row, int) { return row != 3; };
    press(30, y(3));
    release(30, y(3));
    EXPECT_EQ(plan->CurrentRow(), plan->Rows.Item(1));
}

// The cases run in order on the same columns, each starting from the widths the last one left. The
// first moves the edge from 120 by 145 - 115 = 30 to 150; the second grabs it from the other side,
// 5 pixels past 150, and brings it back to 120. In the fourth, 120 - 118 would leave 2, and the
// minimum of 15 holds.
TEST_F(PlanInput, HeaderEdgesResizeColumnsWithinEightPixels)
{
    TColumn* first = plan->Columns()->Item(0);
    TColumn* second = plan->Columns()->Item(1);
    struct Case {
        const char* name;
        int press_x;
        int to_x;
        int first_width;
        int second_width;
    };
    const Case cases[] = {
        {"right edge of the first column", 115, 145, 150, 50},
        {"left edge of the second column sizes the first", 155, 125, 120, 50},
        {"exactly 8 pixels away does nothing", 112, 117, 120, 50},
        {"never below the minimum width", 118, 0, 15, 50},
        {"the first column's left edge never resizes", 2, 20, 15, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.press_x, 20, c.to_x, 20);
        EXPECT_EQ(first->Width(), c.first_width);
        EXPECT_EQ(second->Width(), c.second_width);
    }
    // The total follows the resizing: 15 + 50.
    EXPECT_EQ(plan->Columns()->Total, 65);
}

// The press at 60 is far from both edges of the first column, so it drags the cell instead of
// resizing. After the drop the 50-pixel column comes first, which puts this one at Left 50.
TEST_F(PlanInput, DraggingAHeaderCellMovesTheColumn)
{
    TColumn* first = plan->Columns()->Item(0);
    drag(60, 20, 150, 20);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(first->Left, 50);
}

// Row 3 has no works, so the press grabs the days themselves. Three days of travel to the left
// advance the view by six, from 20 to 26.
TEST_F(PlanInput, PanningMovesTwoDaysPerDayOfTravel)
{
    plan->Days.Scroll(SB_THUMBTRACK, 20);
    ASSERT_EQ(plan->Days.First, 20);
    const int w = plan->Days.DayWidth;
    drag(x(60), y(3), x(60) - 3 * w, y(3));
    EXPECT_EQ(plan->Days.First, 26);
    EXPECT_EQ(log.str(), "");
}

// The steps build on each other. Right from the last column leaves the columns, shown as col -1,
// and selects the row's work; Left returns and drops that selection. A second Left stays on column
// 1, because column 0 is fixed.
TEST_F(PlanInput, KeysWalkRowsAndColumnsIntoTheDays)
{
    plan->SetFocus();
    ui_test::process_events();
    TColumns* columns = plan->Columns();
    auto where = [&] {
        std::ostringstream out;
        out << "row " << (plan->CurrentRow() ? plan->CurrentRow()->Index : -1) << " col "
            << (plan->CurrentColumn() ? plan->CurrentColumn()->Index() : -1) << " work "
            << (plan->SelectedWork() ? plan->SelectedWork()->Tag : 0);
        return out.str();
    };
    struct Step {
        int key;
        const char* expected;
    };
    const Step steps[] = {
        {Qt::Key_Down, "row 1 col 1 work 0"},  {Qt::Key_End, "row 3 col 1 work 0"},
        {Qt::Key_Up, "row 2 col 1 work 0"},    {Qt::Key_Right, "row 2 col -1 work 3"},
        {Qt::Key_Left, "row 2 col 1 work 0"},  {Qt::Key_Left, "row 2 col 1 work 0"},
        {Qt::Key_Home, "row 0 col 1 work 0"},
    };
    ASSERT_EQ(plan->CurrentColumn(), columns->Item(1));
    for (const Step& s : steps) {
        ui_test::key(s.key);
        EXPECT_EQ(where(), s.expected) << "after key " << std::hex << s.key;
    }
}

TEST_F(PlanInput, WheelNotchMovesTheCurrentRow)
{
    ui_test::wheel(plan, -120);
    EXPECT_EQ(plan->CurrentRow(), plan->Rows.Item(1));
    // Two notches up from row 1 end on row 0, the first row.
    ui_test::wheel(plan, 240);
    EXPECT_EQ(plan->CurrentRow(), plan->Rows.Item(0));
}

// Only a link being drawn close to the right edge creates the timer, and moving away removes it.
// The interval shrinks from 100 ms at 30 pixels to 10 ms at 5.
TEST_F(PlanInput, LinkDrawnNearTheRightEdgeScrollsTheDaysOnATimer)
{
    plan->SelectWork(&plan->Rows.Item(0)->Works[0]);
    press(x(7), y(0));
    move(x(9), y(0));
    EXPECT_EQ(plan->AutoScrollTimer(), nullptr);
    const int width = plan->PlanClientWidth();
    move(width - 30, y(1));
    ASSERT_NE(plan->AutoScrollTimer(), nullptr);
    EXPECT_EQ(plan->AutoScrollTimer()->Interval(), 100u);
    move(width - 5, y(1));
    EXPECT_EQ(plan->AutoScrollTimer()->Interval(), 10u);  // nearer the edge: faster, at least 10 ms
    int first = plan->Days.First;
    // Calling Timer() directly runs a tick without waiting; each one scrolls by a day.
    plan->AutoScrollTimer()->Timer();
    plan->AutoScrollTimer()->Timer();
    EXPECT_EQ(plan->Days.First, first + 2);
    move(x(12), y(1));
    EXPECT_EQ(plan->AutoScrollTimer(), nullptr);
    // Escape gives up the link.
    ui_test::key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(plan->DragMode(), TDragMode::None);
    // The mouse is over work 2 here, so the empty log shows that Escape dropped the link before
    // the release.
    release(x(12), y(1));
    EXPECT_EQ(log.str(), "");
}

}  // namespace

namespace {

// Column 1 edits text, a third column is boolean; the owner keeps the values.
class PlanEditor : public PlanInput {
protected:
    // The base SetUp must run first, since it creates the plan and the two columns used here. The
    // third column spans 170 to 210, where the boolean test clicks.
    void SetUp() override
    {
        PlanInput::SetUp();
        plan->Columns()->Item(1)->Editor = etText;
        TColumn* flag = plan->Columns()->AddColumn();
        flag->SetWidth(40);
        flag->Editor = etBool;
        plan->OnCellSetData = [this](TObject*, TCell& cell) {
            if (cell.Column == 1)
                cell.Text = texts[cell.Row];
            if (cell.Column == 2)
                cell.Checked = flags[cell.Row];
        };
        plan->OnEditorExit = [this](TObject*, int row, int col, const TEditorValue& value) {
            exits << row << "," << col << ":";
            if (value.Type == etBool) {
                flags[row] = value.Checked;
                exits << (value.Checked ? "on" : "off") << ";";
                // Boolean values are stored before accept is looked at, so accept = false refuses
                // only text.
                return true;
            }
            exits << std::string(value.Text.begin(), value.Text.end()) << ";";
            if (!accept)
                return false;
            texts[row] = value.Text;
            return true;
        };
    }
    void click(int x, int y)
    {
        press(x, y);
        release(x, y);
        ui_test::process_events();
    }
    std::wstring texts[4] = {L"one", L"two", L"three", L"four"};
    bool flags[4] = {};
    bool accept = true;
    std::ostringstream exits;
};

// Row 0 is current at first, so the first click on row 1 only selects. The editor then starts at
// the column's left edge, 120, and is one pixel narrower than its width of 50.
TEST_F(PlanEditor, ClickOnTheCurrentCellOpensItsEditor)
{
    click(140, y(1));  // another cell: only selects it
    EXPECT_EQ(plan->ActiveEditor(), nullptr);
    EXPECT_EQ(plan->CurrentRow(), plan->Rows.Item(1));
    click(140, y(1));
    ASSERT_NE(plan->ActiveEditor(), nullptr);
    auto* edit = dynamic_cast<TEdit*>(plan->ActiveEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), L"two");
    EXPECT_EQ(edit->Left(), 120);
    EXPECT_EQ(edit->Width(), 49);
    edit->SetText(L"2");
    ui_test::key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(exits.str(), "1,1:2;");
    EXPECT_EQ(texts[1], L"2");
    EXPECT_EQ(plan->ActiveEditor(), nullptr);
}

// Column 1 of row 0 is current from the start, so one click opens the editor. Escape closes it
// without calling OnEditorExit. A refused value leaves it open with the typed text. Neither
// changes texts[0], so "one" counts as unchanged and closes the editor although accept is still
// false.
TEST_F(PlanEditor, EscapeAndRefusalKeepOrDropTheInput)
{
    click(140, y(0));
    ASSERT_NE(plan->ActiveEditor(), nullptr);
    static_cast<TEdit*>(plan->ActiveEditor())->SetText(L"gone");
    ui_test::key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(plan->ActiveEditor(), nullptr);
    EXPECT_EQ(exits.str(), "");

    accept = false;
    click(140, y(0));
    static_cast<TEdit*>(plan->ActiveEditor())->SetText(L"kept");
    ui_test::key(Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_NE(plan->ActiveEditor(), nullptr);
    EXPECT_EQ(static_cast<TEdit*>(plan->ActiveEditor())->GetText(), L"kept");
    // An unchanged value closes without asking.
    static_cast<TEdit*>(plan->ActiveEditor())->SetText(L"one");
    ui_test::key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(plan->ActiveEditor(), nullptr);
    EXPECT_EQ(exits.str(), "0,1:kept;");
}

TEST_F(PlanEditor, TypingALetterStartsTheEditWithIt)
{
    plan->SetFocus();
    ui_test::process_events();
    ui_test::key(Qt::Key_Q, Qt::NoModifier, "q");
    ui_test::process_events();
    ASSERT_NE(plan->ActiveEditor(), nullptr);
    EXPECT_NE(static_cast<TEdit*>(plan->ActiveEditor())->GetText().find(L'q'), std::wstring::npos);
}

// The first click makes the cell current and the second toggles it, reported through OnEditorExit
// like a finished edit. Space toggles the current cell the same way, and a read-only plan reports
// nothing.
TEST_F(PlanEditor, BooleanCellsToggleWithoutAControl)
{
    click(180, y(2));
    click(180, y(2));
    EXPECT_EQ(exits.str(), "2,2:on;");
    plan->SetFocus();
    ui_test::key(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(exits.str(), "2,2:on;2,2:off;");
    EXPECT_EQ(plan->ActiveEditor(), nullptr);
    plan->ReadOnly = true;
    click(180, y(2));
    EXPECT_EQ(exits.str(), "2,2:on;2,2:off;");
}

}  // namespace

namespace {

// Days count from 0, so day 4 is labelled as the fifth and day 2 after 1 March is 3 March. Three
// quarters of the header height is the middle of its lower half.
TEST_F(PlanInput, DayHoverFollowsTheMouseInTheHeadersLowerHalf)
{
    SetUserLocale("en_US");  // month names of the date labels
    const int lower = plan->Columns()->HeaderHeight * 3 / 4;
    move(x(4) + 3, lower);
    EXPECT_EQ(plan->DragMode(), TDragMode::DayHover);
    EXPECT_EQ(plan->HoverDay(), 4);
    EXPECT_EQ(plan->HoverText(), L"5. dzień");
    // A click there keeps the hover and starts nothing.
    press(x(6) + 3, lower);
    release(x(6) + 3, lower);
    EXPECT_EQ(plan->DragMode(), TDragMode::DayHover);
    EXPECT_EQ(plan->HoverDay(), 4);
    plan->NumberedLabels = false;
    plan->StartDate = EncodeDate(2021, 3, 1);
    move(x(2) + 3, lower);
    EXPECT_EQ(plan->HoverText(), L"3 March 2021");
    move(x(2) + 3, y(1));
    EXPECT_EQ(plan->DragMode(), TDragMode::None);
}

}  // namespace

namespace {

// The first column is 120 pixels wide, so only the long text of row 0 needs a hint, and the hint
// is wider than the column.
TEST_F(PlanInput, CellHintShowsOnlyTextsWiderThanTheCell)
{
    plan->OnCellSetData = [](TObject*, TCell& cell) {
        cell.Text = cell.Row == 0 ? L"A long text that never fits into the first column" : L"short";
    };
    move(60, y(1));
    EXPECT_FALSE(plan->HintWindow()->Visible());
    move(60, y(0));
    ASSERT_TRUE(plan->HintWindow()->Visible());
    EXPECT_EQ(plan->HintWindow()->Caption(), L"A long text that never fits into the first column");
    EXPECT_GT(plan->HintWindow()->Width(), 120);
    EXPECT_EQ(plan->HintWindow()->Height(), plan->Rows.RowHeight - 3);
    press(60, y(0));  // any press hides it
    EXPECT_FALSE(plan->HintWindow()->Visible());
    release(60, y(0));
}

}  // namespace

namespace {

// A popup menu that records where it would open instead of opening.
class RecordingMenu : public TPopupMenu {
public:
    RecordingMenu(std::ostringstream& log, const char* name) : TPopupMenu(nullptr), log_(log), name_(name) {}
    // Logs the menu's name and ignores the position.
    void Popup(int, int) override { log_ << name_ << ";"; }

private:
    std::ostringstream& log_;
    const char* name_;
};

// Slot 0 serves works, slot 2 free days in a row with works, and slot 4 the columns. The press on
// a free day also sets the marker there.
TEST_F(PlanInput, RightPressesOpenTheMenuOfWhatIsUnderTheMouse)
{
    RecordingMenu work(log, "work"), grid(log, "grid"), days(log, "plan");
    plan->SetPopup(0, &work);
    plan->SetPopup(2, &days);
    plan->SetPopup(4, &grid);
    auto right = [&](int px, int py) {
        mouse(QEvent::MouseButtonPress, px, py, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, px, py, Qt::RightButton, Qt::NoButton);
    };
    right(x(3), y(0));
    right(60, y(1));
    right(x(30), y(0));
    EXPECT_EQ(log.str(), "work;grid;plan;");
    EXPECT_TRUE(plan->PinShown());
    EXPECT_EQ(plan->MarkerDay(), 30);
    right(x(30), y(3));  // a row without works: no menu, no marker
    EXPECT_EQ(log.str(), "work;grid;plan;");
    EXPECT_EQ(plan->MarkerDay(), -1);
    plan->ReadOnly = true;
    right(x(3), y(0));
    EXPECT_EQ(log.str(), "work;grid;plan;");
    plan->ReadOnly = false;
    // A menu that goes away leaves its slot empty.
    {
        RecordingMenu gone(log, "gone");
        plan->SetPopup(0, &gone);
    }
    EXPECT_EQ(plan->Popup(0), nullptr);
    // The menus are locals and go before the fixture's plan does, so their slots are emptied here.
    plan->SetPopup(2, nullptr);
    plan->SetPopup(4, nullptr);
}

}  // namespace
