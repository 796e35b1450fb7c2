// Panel buttons: a click checks the button and unchecks its siblings.
#include "qd/button.h"
#include "tests/qd/control_fixture.h"

namespace {

TEST(PanelButtons, ClickChecksAndUnchecksSiblings)
{
    ui_test::ensure_application();
    TForm* form = NewObject<TForm>(nullptr);
    form->SetClientSize(200, 100);
    auto* a = new QD_Button(form);
    auto* b = new QD_Button(form);
    auto* c = new QD_Button(form);
    // Each button needs the same parent, because siblings are what a click unchecks.
    for (QD_Button* x : {a, b, c})
        x->SetParent(form);
    a->SetBounds(0, 0, 50, 50);
    b->SetBounds(60, 0, 50, 50);
    c->SetBounds(120, 0, 50, 50);
    b->SetType(bt_RADIO_BUTTON);
    // Gives the click on b a checked sibling to clear.
    a->set_checked(true);
    ui_test::click(b, 10, 10);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked()) << "a plain button sibling is unchecked too";
    ui_test::click(b, 10, 10);
    EXPECT_TRUE(b->Checked()) << "clicking a checked button keeps it checked";

    struct Row {
        bool enabled, checked;
        int state;
    } rows[] = {{true, false, 1}, {true, true, 5}, {false, false, 4}, {false, true, 8}};
    // The rows share c, so each starts from what the last one left. The fourth row checks the
    // button while the third still has it disabled, and expects state 8.
    for (const Row& r : rows) {
        c->set_checked(r.checked);
        c->set_enabled(r.enabled);
        EXPECT_EQ(c->get_btn_state(), r.state) << r.enabled << r.checked;
    }
    // The form owns the three buttons, so this delete frees them as well.
    delete form;
}

} // namespace
