#include "qd/grids/plan.h"

#include "qd/drawing.h"
#include "tests/support/ui_support.h"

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
        plan->OnGetLinks = [this](TObject*, TLinks* links) {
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

TEST_F(PlanPaint, Screenshot)
{
    if (const char* path = std::getenv("PLAN_SCREENSHOT"))
        ui_test::save_png(plan, path);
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
