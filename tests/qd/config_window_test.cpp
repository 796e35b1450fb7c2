/*
 * Checks how window placements are stored under an id and put back on a form. FakeForm stands in
 * for the window: its plain members take the setters' values, and dump turns them into one string
 * to compare. Storing reads the form and fills an item of the collection, while applying goes the
 * other way and corrects the position so that the window stays reachable on the desktop.
 */
#include "qd/config_window.h"

#include "platform/win/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A form as the placement sees it, on a desktop of two monitors side by side.
class FakeForm : public QD_placement_target {
public:
    int left = 50, top = 60, width = 400, height = 300;
    // Neither of the states expected below, 0 and 2, so a state that was not set would show in the
    // dump.
    int state = -1;
    bool placement_ok = true;
    // Differs from the members above, so a stored result tells its source: this rectangle gives
    // 1,2 and 200x100, the members 50,60 and 400x300.
    QD_form_placement placement{SW_SHOWNORMAL, RECT{1, 2, 201, 102}};

    int get_left() const override { return left; }
    int get_top() const override { return top; }
    int get_width() const override { return width; }
    int get_height() const override { return height; }
    void set_left(int v) override { left = v; }
    void set_top(int v) override { top = v; }
    void set_width(int v) override { width = v; }
    void set_height(int v) override { height = v; }
    void set_window_state(int s) override { state = s; }
    // The left monitor has negative coordinates, so a position below zero may be quite valid.
    RECT desktop_rect() const override { return RECT{-1920, 0, 1920, 1080}; }
    bool get_window_placement(QD_form_placement& p) const override
    {
        // Filled even when the call reports failure, so the caller has to go by the result and not
        // by the content.
        p = placement;
        return placement_ok;
    }

    std::string dump() const
    {
        return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
               std::to_string(height) + " state " + std::to_string(state);
    }
};

// The limits follow from the desktop and the window's size. Far left: -1920 + 100 - 640 = -2460.
// Far right: 1920 - 100 = 1820. Above: 0 + 100 - 300 = -200. Below: 1080 - 100 = 980. An unset
// value leaves the form's own, and the form's width or height then counts in the limit, as the 300
// does in the row above.
TEST(WindowConfig, ApplyKeeps100PixelsOnTheDesktop)
{
    struct Row {
        const char* name;
        int left, top, width, height, state;
        const char* form;
    } rows[] = {
        {"nothing stored", QD_UNSET, QD_UNSET, QD_UNSET, QD_UNSET, QD_WS_NORMAL, "50,60 400x300 state 0"},
        {"size only", QD_UNSET, QD_UNSET, 500, 200, QD_WS_MAXIMIZED, "50,60 500x200 state 2"},
        {"inside", -1000, 700, 640, 480, QD_WS_NORMAL, "-1000,700 640x480 state 0"},
        {"far left", -5000, 10, 640, QD_UNSET, QD_WS_NORMAL, "-2460,10 640x300 state 0"},
        {"exactly 100 left", -2460, 10, 640, QD_UNSET, QD_WS_NORMAL, "-2460,10 640x300 state 0"},
        {"far right", 3000, 10, QD_UNSET, QD_UNSET, QD_WS_NORMAL, "1820,10 400x300 state 0"},
        {"above", 0, -900, QD_UNSET, QD_UNSET, QD_WS_NORMAL, "0,-200 400x300 state 0"},
        {"below", 0, 1500, QD_UNSET, 200, QD_WS_NORMAL, "0,980 400x200 state 0"},
    };
    for (const Row& row : rows) {
        QD_windows_config windows;
        auto* item = static_cast<QD_window_config*>(windows.Add());
        item->Left = row.left;
        item->Top = row.top;
        item->Width = row.width;
        item->Height = row.height;
        item->WindowState = row.state;
        item->Data = "d";
        FakeForm form;
        // Besides placing the form, the call hands back the item's Data.
        EXPECT_EQ(item->apply_to_form(form), "d") << row.name;
        EXPECT_EQ(form.dump(), row.form) << row.name;
    }
}

// The members of a maximized or minimized window are not the size to return to, so the placement
// rectangle is stored instead. A minimized window is stored with state 0, so that it does not come
// back minimized.
TEST(WindowConfig, StoreTakesTheNormalRectangleOfAMaximizedOrMinimizedWindow)
{
    struct Row {
        int show;
        const char* stored;
    } rows[] = {
        {SW_SHOWNORMAL, "50,60 400x300 state 0"},
        {SW_SHOWMAXIMIZED, "1,2 200x100 state 2"},
        {SW_SHOWMINIMIZED, "1,2 200x100 state 0"},
    };
    for (const Row& row : rows) {
        FakeForm form;
        form.placement.show_command = row.show;
        QD_windows_config windows;
        store_window_config(&windows, "TformExport", form, "extra");
        ASSERT_EQ(windows.Count(), 1);
        const QD_window_config* item = windows.item(0);
        std::string stored = std::to_string(item->Left) + "," + std::to_string(item->Top) + " " +
                             std::to_string(item->Width) + "x" + std::to_string(item->Height) + " state " +
                             std::to_string(item->WindowState);
        EXPECT_EQ(stored, row.stored) << "show " << row.show;
        EXPECT_EQ(item->Id, "TformExport");
        EXPECT_EQ(item->Data, "extra");
    }
}

TEST(WindowConfig, ItemsAreFoundByExactId)
{
    QD_windows_config windows;
    FakeForm form;
    // An empty id stores nothing.
    store_window_config(&windows, "", form, "x");
    EXPECT_EQ(windows.Count(), 0);
    store_window_config(&windows, "Form", form, "1");
    form.left = 7;
    // The same id updates its item in place, so the count below is 2 and not 3; FORM differs in
    // case and gets its own.
    store_window_config(&windows, "Form", form, "2");
    store_window_config(&windows, "FORM", form, "3");
    ASSERT_EQ(windows.Count(), 2);
    EXPECT_EQ(find_window_config(&windows, "Form")->Data, "2");
    EXPECT_EQ(find_window_config(&windows, "Form")->Left, 7);
    EXPECT_EQ(find_window_config(&windows, "FORM")->Data, "3");
    EXPECT_EQ(find_window_config(&windows, "form"), nullptr);
    EXPECT_EQ(find_window_config(nullptr, "Form"), nullptr);

    // A placement that cannot be read leaves the item as it was.
    form.placement_ok = false;
    // Changed so that a partial update would show: the copy made below must still have Left at 7.
    form.left = 99;
    store_window_config(&windows, "Form", form, "4");
    EXPECT_EQ(find_window_config(&windows, "Form")->Data, "2");

    // Assigning a collection copies its items.
    QD_windows_config copy;
    // The order of the items is kept too, as the checks by index show.
    copy.Assign(&windows);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.item(1)->Id, "FORM");
    EXPECT_EQ(copy.item(0)->Left, 7);
}

}  // namespace
