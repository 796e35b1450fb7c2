// The dialog base: minimum size while dragging, the sizing flag, the insert
// mode query, the design hook and focusing only what can take the focus.
#include "qd/size_form.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/window.h"

namespace {

// Each test gets a fresh dialog with a client area of 200 by 100. Events still pending after the
// delete are processed in TearDown, so they do not run into the next test.
struct Dialogs : ::testing::Test {
    TSizeForm* dialog = nullptr;
    void SetUp() override
    {
        ui_test::ensure_application();
        dialog = NewObject<TSizeForm>();
        dialog->SetClientSize(200, 100);
    }
    void TearDown() override
    {
        delete dialog;
        ui_test::process_events();
    }
};

// The minimum is given as a client size, but WM_SIZING carries the outer window rectangle. The
// expected sizes are therefore the minimum plus the frame, worked out from the dialog's own
// styles.
TEST_F(Dialogs, DraggingKeepsTheMinimumClientSize)
{
    dialog->min_client_width = 300;
    dialog->min_client_height = 150;
    RECT frame{0, 0, 300, 150};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog->Handle(), GWL_EXSTYLE)));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    struct Row {
        const char* name;
        WPARAM edge;
        RECT expected;
    } rows[] = {
        {"left edge keeps the right", WMSZ_LEFT, RECT{500 - w, 100, 500, 100 + h}},
        {"top-left keeps right and bottom", WMSZ_TOPLEFT, RECT{500 - w, 300 - h, 500, 300}},
        {"right edge keeps the left", WMSZ_RIGHT, RECT{100, 100, 100 + w, 100 + h}},
        {"top-right keeps left and bottom", WMSZ_TOPRIGHT, RECT{100, 300 - h, 100 + w, 300}},
        {"bottom-left", WMSZ_BOTTOMLEFT, RECT{500 - w, 100, 500, 100 + h}},
    };
    // Each row proposes a 10 by 10 window, far below the minimum, and the edge opposite the
    // dragged one must stay put. For the left edge the proposal is {490, 100, 500, 110}: right
    // stays 500, left becomes 500 - w, and the height grows downwards to 100 + h.
    for (const Row& r : rows) {
        RECT proposed{100, 100, 500, 300};
        proposed.right = 110;
        proposed.left = 100;
        proposed.bottom = 110;
        proposed.top = 100;
        // Dragging a left edge anchors the right one at 500, so the small rectangle has to sit
        // against that side.
        if (r.edge == WMSZ_LEFT || r.edge == WMSZ_TOPLEFT || r.edge == WMSZ_BOTTOMLEFT) {
            proposed.left = 490;
            proposed.right = 500;
        }
        if (r.edge == WMSZ_TOPLEFT || r.edge == WMSZ_TOPRIGHT) {
            proposed.top = 290;
            proposed.bottom = 300;
        }
        // The handler corrects the rectangle in place through lParam, so the result is read back
        // from proposed.
        dialog->Perform(WM_SIZING, r.edge, reinterpret_cast<LPARAM>(&proposed));
        EXPECT_EQ(proposed.left, r.expected.left) << r.name;
        EXPECT_EQ(proposed.top, r.expected.top) << r.name;
        EXPECT_EQ(proposed.right, r.expected.right) << r.name;
        EXPECT_EQ(proposed.bottom, r.expected.bottom) << r.name;
    }

    // With no minimum only the bare frame bounds the size.
    dialog->min_client_width = 0;
    dialog->min_client_height = 0;
    // An empty client rectangle grows to just the frame, which is the smallest size expected for
    // the 1 by 1 proposal below.
    RECT bare{0, 0, 0, 0};
    AdjustWindowRectEx(&bare, static_cast<DWORD>(GetWindowLongPtrW(dialog->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog->Handle(), GWL_EXSTYLE)));
    RECT tiny{10, 10, 11, 11};
    dialog->Perform(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&tiny));
    EXPECT_EQ(tiny.right - tiny.left, bare.right - bare.left);
    EXPECT_EQ(tiny.bottom - tiny.top, bare.bottom - bare.top);
}

// The flag is a global and not a member of the dialog, so it must be false again when the move or
// sizing ends.
TEST_F(Dialogs, MovingOrSizingSetsTheLibraryFlag)
{
    EXPECT_FALSE(sizing_active);
    dialog->Perform(WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_TRUE(sizing_active);
    dialog->Perform(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(sizing_active);
}

// The dialog from SetUp was made without a hook and so keeps the default. The second form is made
// while a hook is installed that answers 0.
TEST_F(Dialogs, InsertModeComesFromTheApplicationHook)
{
    EXPECT_TRUE(dialog->insert_mode()) << "no hook: insert mode";
    UINT asked = 0;
    Application->OnMessage = [&](MSG& m, bool&) {
        asked = m.message;
        if (m.message == QD_MSG_QUERY_INSERT_MODE)
            m.lParam = 0;
    };
    TSizeForm* other = NewObject<TSizeForm>();
    // Removed before insert_mode is read: the answer must have been fetched while the form was
    // being created. It also keeps the hook from outliving asked, which it captures by reference.
    Application->OnMessage = nullptr;
    EXPECT_EQ(asked, QD_MSG_QUERY_INSERT_MODE);
    EXPECT_FALSE(other->insert_mode());
    delete other;
}

TEST_F(Dialogs, DesignHookRunsBeforeShowing)
{
    // Static, because a lambda without captures can still reach these and converts to a plain
    // function pointer.
    static TControl* designed = nullptr;
    static void* second = nullptr;
    int a = 1, b = 2;
    qd_design_values[0] = &a;
    qd_design_values[1] = &b;
    qd_design_callback = [](TControl* c, bool, void*, void* v2, void*, void*) {
        designed = c;
        second = v2;
    };
    TSizeForm* styled = NewObject<TSizeForm>();
    // Clearing the globals between creation and Show proves that the callback receives the form's
    // own copies.
    qd_design_values[0] = qd_design_values[1] = nullptr;
    bool shown_after = false;
    // OnShow looks at what the callback has already stored, so the flag becomes true only if the
    // callback ran first.
    styled->OnShow = [&](TObject*) { shown_after = designed == styled; };
    styled->Show();
    // The callback is global, so it is reset to keep forms made later from calling it.
    qd_design_callback = nullptr;
    EXPECT_TRUE(shown_after);
    EXPECT_EQ(second, &b) << "the values the form copied when it was made";
    delete styled;
}

// The inner edit is not hidden itself, but its parent panel is. Asking to focus it must neither
// throw nor take the focus away from the visible edit.
TEST_F(Dialogs, FocusGoesOnlyToControlsThatCanTakeIt)
{
    auto* hidden = new TPanel(dialog);
    hidden->SetParent(dialog);
    auto* inside = new TEdit(dialog);
    inside->SetParent(hidden);
    auto* visible = new TEdit(dialog);
    visible->SetParent(dialog);
    hidden->Hide();
    dialog->Show();
    dialog->focus_control(visible);
    EXPECT_EQ(dialog->ActiveControl(), visible);
    EXPECT_NO_THROW(dialog->focus_control(inside));
    EXPECT_EQ(dialog->ActiveControl(), visible);
}

// The grabbed pixel keeps the value that marks it as untouched, even though the form has a colour
// that a background fill would show.
TEST_F(Dialogs, TheFormPaintsNoBackground)
{
    dialog->SetColor(clRed);
    const QImage image = ui_test::grab(dialog);
    EXPECT_EQ(image.pixel(50, 50), ui_test::untouched);
}

} // namespace
