// The library's combo box driven by typing: Esc back to the text of entry,
// Enter to the next control with the chosen item kept, focus colours, its
// owner-drawn items and the list's minimum width; the insert mode reaches it.
#include "qd/combo.h"
#include "qd/insert_mode.h"
#include "qd/standard_edit.h"
#include "tests/qd/control_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

struct Combos : ControlTest {
    QD_combo* combo = nullptr;
    QD_line_edit* edit = nullptr;
    void SetUp() override
    {
        ControlTest::SetUp();
        combo = add<QD_combo>(10, 10, 120, 22);
        edit = add<QD_line_edit>(10, 50, 120, 22);
        for (const wchar_t* item : {L"Beton", L"Beton C20", L"Stal"})
            combo->Items()->Add(item);
        combo->set_color(QD_COLOR_ACTV_BKGR, clAqua);
        combo->SetItemIndex(1);
        form->Show();
        combo->SetFocus();
        process_events();
    }
};

TEST_F(Combos, EscRestoresTheTextOfEntryAndEnterMovesOn)
{
    EXPECT_EQ(combo->Color(), clAqua);
    EXPECT_EQ(combo->Text(), L"Beton C20");
    type("Drewno");
    EXPECT_EQ(combo->Text(), L"Drewno") << "the text was selected on entry";
    key(Qt::Key_Escape);
    EXPECT_EQ(combo->Text(), L"Beton C20");

    combo->SetItemIndex(2);
    key(Qt::Key_Return);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(combo->ItemIndex(), 2) << "Enter keeps the chosen item";
    EXPECT_EQ(combo->Color(), clWindow);

    qd_set_insert_mode_all(form, false);
    EXPECT_FALSE(combo->InsertMode());
}

TEST_F(Combos, ItemsAreOwnerDrawnAndTheListHasAMinimumWidth)
{
    EXPECT_NE(GetWindowLongPtrW(combo->Handle(), GWL_STYLE) & CBS_OWNERDRAWVARIABLE, 0);
    std::vector<int> drawn;
    combo->OnDrawItem = [&](TWinControl*, int index, const TRect&, TOwnerDrawState) { drawn.push_back(index); };
    grab(combo);
    EXPECT_FALSE(drawn.empty()) << "the handler draws the items";

    combo->SetDropdownMinWidth(250);
    EXPECT_EQ(combo->Perform(CB_GETDROPPEDWIDTH, 0, 0), 250);
    combo->SetDropdownMinWidth(100);
    EXPECT_EQ(combo->Perform(CB_GETDROPPEDWIDTH, 0, 0), 250) << "a control wider than asked leaves the list";
}

} // namespace
