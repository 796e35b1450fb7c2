#include "qd/grids/plan.h"

#include "qd/drawing.h"
#include "tests/support/ui_support.h"

#include "platform/vcl/grid_model.h"
#include "platform/win/scroll_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace QD;

// A plan of 600 x 300 with two columns and three rows: a bar from day 2 to
// 7, a milestone on day 4 and a summary bracket, joined by one link.
class PlanPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_test::ensure_application();
        form.reset(NewObject<TForm>(nullptr));
        form->SetClientSize(640, 360);
        plan = new TPlan(form.get());
        plan->SetParent(form.get());
        plan->HandleNeeded();
        plan->SetBounds(0, 0, 602, 302);
        TColumn* name = plan->Columns()->AddColumn();
        name->SetCaption(L"Name");
        name->SetWidth(120);
        name->SetDrawTree(true);
        TColumn* days = plan->Columns()->AddColumn();
        days->SetCaption(L"Days");
        days->SetWidth(50);
        for (int i = 0; i < 3; ++i) {
            nodes[i] = new Smp_Node_Ex;
            tree.add_root(nodes[i]);
        }
        plan->OnCellSetData = [](TObject*, TCell& cell) {
            cell.Text = cell.Column == 0 ? L"Row " + std::to_wstring(cell.Row) : L"5";
        };
        plan->OnGetWorks = [](TObject*, TRow* row) {
            TWork work;
            work.Color = static_cast<TColor>(0x00C08040);
            if (row->Index == 0) {
                work.Start = 2;
                work.Stop = 7;
            } else if (row->Index == 1) {
                work.Start = work.Stop = 4;
            } else {
                work.Start = 1;
                work.Stop = 9;
                work.Kind = 1;
            }
            row->Works.push_back(work);
        };
        plan->OnGetLinks = [](TObject*, TLinks* links) {
            auto* link = new TLink;
            link->FirstType = ltStop;
            link->FirstDay = 7;
            link->FirstRow = 0;
            link->SecondType = ltStart;
            link->SecondDay = 10;
            link->SecondRow = 1;
            link->Lag = 3;
            link->Color = clBlack;
            links->Add(link);
        };
        plan->Days.SetMax(200);
        plan->SetTree(static_cast<Smp_Node_Ex*>(tree.first_root));
        form->Show();
        ui_test::process_events();
    }

    QImage grab() { return ui_test::grab(plan); }
    // A pixel at client coordinates; the grab includes the one-pixel border.
    COLORREF at(const QImage& image, int x, int y) { return ui_test::pixel(image, x + 1, y + 1); }

    std::unique_ptr<TForm> form;
    TPlan* plan = nullptr;
    Smp_Tree tree;
    Smp_Node_Ex* nodes[3] = {};
};

SCROLLINFO scroll_info(TPlan* plan, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(plan->Handle(), bar, &info));
    return info;
}

bool bar_shown(TPlan* plan, LONG object, int* extent = nullptr)
{
    SCROLLBARINFO info;
    EXPECT_TRUE(GetScrollBarInfo(plan->Handle(), object, &info));
    if (extent)
        *extent = object == OBJID_VSCROLL ? info.rcScrollBar.right - info.rcScrollBar.left
                                          : info.rcScrollBar.bottom - info.rcScrollBar.top;
    return !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

QScrollBar* bar_widget(TPlan* plan, Qt::Orientation orientation)
{
    for (QScrollBar* bar : plan->Handle()->findChildren<QScrollBar*>())
        if (bar->orientation() == orientation)
            return bar;
    return nullptr;
}

void press_at(QWidget* widget, QPoint p)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(widget->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(widget->mapToGlobal(p)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The ranges show as the window's scroll bars: 200 days do not fit, three
// rows do; more rows bring the vertical bar, each bar takes its strip off
// the client area, and pressing a bar scrolls its range.
TEST_F(PlanPaint, ScrollBarsShowTheRangesAndScroll)
{
    int extent = 0;
    EXPECT_TRUE(bar_shown(plan, OBJID_HSCROLL, &extent));
    EXPECT_FALSE(bar_shown(plan, OBJID_VSCROLL));
    ASSERT_GT(extent, 5);
    SCROLLINFO days = scroll_info(plan, SB_HORZ);
    EXPECT_EQ(days.nMin, 0);
    EXPECT_EQ(days.nMax, 200);
    EXPECT_EQ(static_cast<int>(days.nPage), plan->Days.Last - plan->Days.First + 1);
    EXPECT_EQ(days.nPos, 0);
    EXPECT_EQ(plan->PlanClientHeight(), plan->ClientHeight() - extent);

    for (int i = 0; i < 20; ++i)
        tree.add_root(new Smp_Node_Ex);
    plan->SetTree(static_cast<Smp_Node_Ex*>(tree.first_root));
    ui_test::process_events();
    EXPECT_TRUE(bar_shown(plan, OBJID_VSCROLL));
    EXPECT_EQ(plan->PlanClientWidth(), plan->ClientWidth() - extent);
    SCROLLINFO rows = scroll_info(plan, SB_VERT);
    EXPECT_EQ(rows.nMax, 23);
    EXPECT_EQ(static_cast<int>(rows.nPage), plan->Rows.Last - plan->Rows.First + 1);
    EXPECT_EQ(plan->Rows.Last, (plan->PlanClientHeight() - plan->Columns()->HeaderHeight) / plan->Rows.RowHeight);

    // In the picture the bars cover the right and bottom strips, the plan
    // paints the rest, and the square between the bars has the bars' face.
    const QImage image = grab();
    QScrollBar* vertical = bar_widget(plan, Qt::Vertical);
    QScrollBar* horizontal = bar_widget(plan, Qt::Horizontal);
    ASSERT_TRUE(vertical && horizontal);
    const QImage vbar = vertical->grab().toImage();
    const QPoint vat = vertical->geometry().topLeft();
    EXPECT_EQ(vertical->geometry(), QRect(1 + plan->PlanClientWidth(), 1, extent, plan->PlanClientHeight()));
    EXPECT_EQ(horizontal->geometry(), QRect(1, 1 + plan->PlanClientHeight(), plan->PlanClientWidth(), extent));
    int same = 0;
    for (int y = 0; y < vbar.height(); y += 7)
        for (int x = 0; x < vbar.width(); x += 3)
            same += image.pixel(vat.x() + x, vat.y() + y) == vbar.pixel(x, y);
    const int probes = ((vbar.height() + 6) / 7) * ((vbar.width() + 2) / 3);
    EXPECT_EQ(same, probes) << "the vertical bar shows in the grab";
    EXPECT_NE(image.pixel(vat.x() + extent / 2, vat.y() + vbar.height() / 2), image.pixel(vat.x() - 3, 100))
        << "the bar is not plan background";
    const QPoint corner(vat.x() + extent / 2, 1 + plan->PlanClientHeight() + extent / 2);
    EXPECT_EQ(image.pixel(corner), vertical->palette().color(QPalette::Window).rgb());

    // A press on the down arrow scrolls one row, a press on the right end of
    // the horizontal trough scrolls a page of days.
    press_at(vertical, QPoint(extent / 2, vertical->height() - 3));
    ui_test::process_events();
    EXPECT_EQ(plan->Rows.First, 1);
    EXPECT_EQ(scroll_info(plan, SB_VERT).nPos, 1);
    const int page = plan->Days.Last - plan->Days.First + 1;
    press_at(horizontal, QPoint(horizontal->width() - extent - 4, extent / 2));
    ui_test::process_events();
    EXPECT_EQ(plan->Days.First, page);
    EXPECT_EQ(scroll_info(plan, SB_HORZ).nPos, page);
    if (const char* dir = std::getenv("LUMORA_GRAB_DIR"))
        ui_test::save_png(plan, std::string(dir) + "/plan_scroll_bars.png");
}

COLORREF rgb(TColor color)
{
    return ColorToRGB(color);
}

TEST_F(PlanPaint, DayColumnsBarsAndTheAreaBelowTheRows)
{
    const QImage image = grab();
    const QD_Colors* colors = plan->Colors();
    const int w = plan->Days.DayWidth;
    auto mid = [&](int day) { return plan->DayToX(day, false) + w / 2; };
    const int row1 = plan->RowToY(1);
    const int row0 = plan->RowToY(0);
    const COLORREF bar = rgb(static_cast<TColor>(0x00C08040));
    struct Case {
        const char* name;
        int x, y;
        COLORREF color;
    };
    const Case cases[] = {
        {"working day", mid(3), row1 + 3, rgb(clWhite)},
        {"Saturday", mid(5), row1 + 3, shift_color(colors->Background(), 5)},
        {"line after a weekday", plan->DayToX(3, false) + w - 1, row1 + 3, rgb(colors->GradientHi())},
        {"line after Sunday", plan->DayToX(13, false) + w - 1, row1 + 3, rgb(plan->StrongLine())},
        {"bar on a working day", mid(3), row0 + 12, bar},
        {"bar on Saturday", mid(5), row0 + 12, mix_colors(static_cast<TColor>(bar), clWhite, 0)},
        {"bar frame", plan->DayToX(3, false), row0 + 5, shift_color(static_cast<TColor>(bar), -50)},
        {"below the bar", mid(3), row0 + 20, rgb(clWhite)},
        {"grid below the rows", 60, 250, rgb(plan->Color())},
        {"days below the rows", mid(3), 250, rgb(plan->Color())},
        {"strong line closing the rows", mid(3), plan->RowToY(3) - 1, rgb(plan->StrongLine())},
        {"margin strip", plan->Columns()->Total + 5, row1 + 3, rgb(clWhite)},
        {"milestone", plan->DayToX(4, false) - 1, row1 + 12, rgb(clGray)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(at(image, c.x, c.y), c.color) << std::hex << "at " << std::dec << c.x << "," << c.y;
    }
}

// The summary bracket: an eight-point outline in the colour darkened by 40,
// filled with forward diagonals of that colour on the colour lightened by 20;
// with no colour, light grey diagonals on the row's own background.
TEST_F(PlanPaint, SummaryBracketIsHatchedWithForwardDiagonals)
{
    struct Case {
        const char* name;
        TColor color;
    } cases[] = {{"coloured", static_cast<TColor>(0x00C08040)}, {"no colour", plan_no_color}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan->OnGetWorks = [&c](TObject*, TRow* row) {
            if (row->Index != 2)
                return;
            TWork work;
            work.Start = 1;
            work.Stop = 9;
            work.Kind = 1;
            work.Color = c.color;
            row->Works.push_back(work);
        };
        plan->SetTree(static_cast<Smp_Node_Ex*>(tree.first_root));
        ui_test::process_events();
        const QImage image = grab();
        const bool none = c.color == plan_no_color;
        const COLORREF ink = none ? shift_color(clWhite, -45) : shift_color(c.color, -40);
        const COLORREF back = shift_color(c.color, 20);
        TRect r = plan->Rows.Item(2)->Works[0].GetRect(0);
        r.Right -= 1;
        r.Top += 3;
        r.Bottom -= 6;
        // The outline: top edge, both sides, and the tips below the bottom edge.
        EXPECT_EQ(at(image, (r.Left + r.Right) / 2, r.Top), ink);
        EXPECT_EQ(at(image, r.Left, (r.Top + r.Bottom) / 2), ink);
        EXPECT_EQ(at(image, r.Right, (r.Top + r.Bottom) / 2), ink);
        EXPECT_EQ(at(image, r.Left + 4, r.Bottom + 4), ink);
        EXPECT_EQ(at(image, r.Right - 4, r.Bottom + 4), ink);
        // Inside: ink on forward diagonals (x - y constant along a stripe),
        // the background elsewhere, and nothing else.
        int inkCount = 0, backCount = 0, other = 0, offStripe = 0;
        for (int y = r.Top + 1; y < r.Bottom; ++y)
            for (int x = r.Left + 1; x < r.Right; ++x) {
                COLORREF p = at(image, x, y);
                if (p == ink) {
                    ++inkCount;
                    offStripe += at(image, x + 1, y + 1) != ink && x + 1 < r.Right && y + 1 < r.Bottom;
                } else if (!none && p == back) {
                    ++backCount;
                } else if (none) {
                    ++backCount; // the day cells behind show through
                } else {
                    ++other;
                }
            }
        const int area = (r.Right - r.Left - 1) * (r.Bottom - r.Top - 1);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(offStripe, 0) << "diagonals run from upper left down to lower right";
        EXPECT_GT(inkCount, area / 10);
        EXPECT_GT(backCount, area / 2);
        if (const char* dir = std::getenv("LUMORA_GRAB_DIR"))
            ui_test::save_png(plan, std::string(dir) + "/plan_summary_" + (none ? "none" : "colour") + ".png");
    }
}

TEST_F(PlanPaint, HeaderButtonCurrentRowAndFocusedCell)
{
    const QImage image = grab();
    EXPECT_EQ(plan->MenuButtonRect(), TRect(0, 0, 16, 50));
    const int row0 = plan->RowToY(0);
    const int row1 = plan->RowToY(1);
    // The current row's cells carry a gradient, other rows the plain background.
    EXPECT_NE(at(image, 100, row0 + 2), at(image, 100, row1 + 2));
    EXPECT_EQ(at(image, 100, row1 + 2), rgb(plan->Colors()->Background()));
    // The focused cell (first column from the fixed count) has the focus
    // gradient, unlike the rest of its row.
    EXPECT_NE(at(image, 165, row0 + 2), at(image, 100, row0 + 2));
    EXPECT_EQ(plan->CurrentColumn(), plan->Columns()->Item(1));
    // Cell frames: the line colour on the bottom and right edges.
    EXPECT_EQ(at(image, 60, row1 + 23), rgb(plan->Colors()->LineColor()));
    EXPECT_EQ(at(image, 119, row1 + 5), rgb(plan->Colors()->LineColor()));
}

TEST_F(PlanPaint, LinkRunsDownThenAcrossToItsArrow)
{
    const QImage image = grab();
    // Stop of row 0's bar (day 7) to the start of day 10 in row 1: down at
    // the first end, then across in row 1's middle.
    const int x0 = plan->DayToX(7, false) - 1;
    const int x1 = plan->DayToX(10, false) - 1;
    const int y1 = plan->RowToY(1) + plan->Rows.RowHeight / 2;
    EXPECT_EQ(at(image, x0, plan->RowToY(1) + 2), rgb(clBlack));
    EXPECT_EQ(at(image, (x0 + x1) / 2, y1), rgb(clBlack));
    EXPECT_EQ(at(image, (x0 + x1) / 2, y1 - 3), rgb(clWhite));
    // The start mark: a 4 x 4 square right of the stop edge.
    EXPECT_EQ(at(image, x0 + 2, plan->RowToY(0) + plan->Rows.RowHeight / 2 + 1), rgb(clBlack));
}

TEST_F(PlanPaint, LinksOutOfViewAreNotDrawn)
{
    // Scroll row 0 and 1 out of view: the link between them goes.
    for (int i = 0; i < 20; ++i)
        tree.add_root(new Smp_Node_Ex);
    plan->SetTree(static_cast<Smp_Node_Ex*>(tree.first_root));
    plan->Rows.SetPosition(2);
    ui_test::process_events();
    QImage image = grab();
    const int x = (plan->DayToX(7, false) + plan->DayToX(10, false)) / 2;
    for (int y = plan->Columns()->HeaderHeight; y < 300; ++y)
        ASSERT_NE(at(image, x, y), rgb(clBlack)) << "y " << y;
}

TEST_F(PlanPaint, ScalesAndTheirHeaderLabels)
{
    const int half = plan->Columns()->HeaderHeight / 2;
    auto dark_pixels = [&](const QImage& image, int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                {
                COLORREF c = at(image, x, y);
                count += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
            }
        return count;
    };
    const int left = plan->Columns()->Total + plan->Days.Margin;
    const int right = plan->PlanClientWidth();
    struct Case {
        const char* name;
        int scale, day_width;
        bool upper_labels, lower_labels;
    };
    const Case cases[] = {
        {"days", 1, 19, true, true},
        {"narrow days have no day letters", 1, 9, true, false},
        {"weeks", 2, 19, true, true},
        {"weeks too narrow for week numbers", 2, 8, true, false},
        {"months have no lower labels", 3, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan->Days.Scale = c.scale;
        plan->Days.DayWidth = c.day_width;
        plan->Days.Update();
        ui_test::process_events();
        QImage image = grab();
        EXPECT_EQ(dark_pixels(image, left, 1, right, half - 2) > 0, c.upper_labels);
        EXPECT_EQ(dark_pixels(image, left, half + 1, right, 2 * half - 2) > 0, c.lower_labels);
    }
}

}  // namespace
