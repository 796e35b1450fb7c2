#include "qd/grids/plan_column_dialog.h"

#include "platform/vcl/comctrls.h"
#include "platform/vcl/imglist.h"
#include "qd/custom_button.h"
#include "qd/grids/plan.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace QD;

// A plan with the columns A (fixed first), B, C and D; D follows C's
// visibility. The dialog is filled but not shown, except where a test runs it.
class PlanColumnDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_test::ensure_application();
        form.reset(NewObject<TForm>(nullptr));
        plan = new TPlan(form.get());
        plan->SetParent(form.get());
        states = std::make_unique<TCustomImageList>(nullptr, 16, 16);
        plan->SetCheckImages(states.get());
        const wchar_t* captions[] = {L"A", L"B", L"C\nline", L"D"};
        for (const wchar_t* caption : captions) {
            TColumn* column = plan->Columns()->AddColumn();
            column->SetCaption(caption);
            column->DefaultWidth = 40;
            column->SetWidth(70);
        }
        plan->Columns()->Item(3)->LinkedColumn = 2;
        plan->Columns()->Item(1)->DefaultVisible = false;
        dialog = std::make_unique<TColumnDialog>();
        dialog->SetStateImages(states.get());
        dialog->Fill(plan->Columns());
    }

    // The list as "caption:state" per item, the selected one marked with '*'.
    std::string dump()
    {
        std::ostringstream out;
        TListItems* items = dialog->List()->Items();
        for (int i = 0; i < items->Count(); ++i) {
            TListItem* item = items->Item(i);
            std::wstring text = item->SubItems()->Get(0);
            out << std::string(text.begin(), text.end()) << ":" << item->StateIndex()
                << (item->Selected() ? "*" : "") << " ";
        }
        return out.str();
    }
    std::string order()
    {
        std::string out;
        for (int i = 0; i < plan->Columns()->Count(); ++i) {
            TColumn* column = plan->Columns()->Item(i);
            out += std::string(1, static_cast<char>(column->Caption()[0])) + (column->Visible() ? "" : "-");
        }
        return out;
    }
    // A click on the caption of item index.
    void select(int index)
    {
        dialog->List()->HandleNeeded();
        TRect r = dialog->List()->Items()->Item(index)->DisplayRect(TListItem::drLabel);
        ui_test::click(dialog->List(), r.Left + 30, (r.Top + r.Bottom) / 2);
        ui_test::process_events();
    }
    // A press and release on the state picture of item index.
    void toggle(int index)
    {
        dialog->List()->HandleNeeded();
        TRect r = dialog->List()->Items()->Item(index)->DisplayRect(TListItem::drLabel);
        int x = r.Left + 2, y = (r.Top + r.Bottom) / 2;
        ui_test::click(dialog->List(), x, y);
        ui_test::process_events();
    }

    std::unique_ptr<TForm> form;
    TPlan* plan = nullptr;
    std::unique_ptr<TCustomImageList> states;
    std::unique_ptr<TColumnDialog> dialog;
};

TEST_F(PlanColumnDialog, FillShowsOneLinePerColumnWithTheFirstFixed)
{
    EXPECT_EQ(dump(), "A:3* B:1 C line:1 D:1 ");
    EXPECT_FALSE(dialog->UpButton()->Enabled());
    EXPECT_FALSE(dialog->DownButton()->Enabled());
    EXPECT_EQ(dialog->ClientHeight(), 4 * 21 + 60);
    struct Case {
        int index;
        bool up, down;
    };
    for (Case c : {Case{1, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        select(c.index);
        EXPECT_EQ(dialog->UpButton()->Enabled(), c.up) << c.index;
        EXPECT_EQ(dialog->DownButton()->Enabled(), c.down) << c.index;
    }
}

TEST_F(PlanColumnDialog, MovesKeepTheFirstPlaceAndPendingVisibility)
{
    toggle(1);  // B hidden in the dialog only
    select(1);
    dialog->MoveUp();  // the first place is fixed
    EXPECT_EQ(dump(), "A:3 B:0* C line:1 D:1 ");
    dialog->MoveDown();
    EXPECT_EQ(dump(), "A:3 C line:1 B:0* D:1 ");
    select(3);
    dialog->MoveDown();  // past the end
    EXPECT_EQ(dump(), "A:3 C line:1 B:0 D:1* ");
    toggle(0);  // the first item never toggles
    EXPECT_EQ(order(), "ABCD");
    dialog->Apply();
    EXPECT_EQ(order(), "ACB-D");
}

TEST_F(PlanColumnDialog, LinkedColumnFollowsTheToggle)
{
    // D's LinkedColumn is C's ID, so toggling D toggles C as well; C names
    // no column, so toggling C changes C alone.
    toggle(3);
    EXPECT_EQ(dump(), "A:3 B:1 C line:0 D:0* ");
    toggle(1);
    EXPECT_EQ(dump(), "A:3 B:0* C line:0 D:0 ");
}

TEST_F(PlanColumnDialog, RestoreThenCancelKeepsOrderButRestoresWidths)
{
    plan->Columns()->Item(2)->SetIndex(1);  // A C B D
    dialog->Fill(plan->Columns());
    ui_test::answer_modal([this](TCustomForm* form) {
        EXPECT_EQ(form, dialog.get());
        dialog->RestoreDefaults();
        EXPECT_EQ(dump(), "A:3* B:0 C line:1 D:1 ");
        form->SetModalResult(mrCancel);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(order(), "ACBD");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(plan->Columns()->Item(i)->Width(), 40);
}

TEST_F(PlanColumnDialog, PlanAppliesTheDialogOnOk)
{
    ui_test::answer_modal([](TCustomForm* form) {
        auto* dialog = dynamic_cast<TColumnDialog*>(form);
        ASSERT_NE(dialog, nullptr);
        dialog->List()->SetSelected(dialog->List()->Items()->Item(3));
        dialog->MoveUp();
        form->SetModalResult(mrOk);
    });
    plan->Columns()->ShowColumnDialog();
    EXPECT_EQ(order(), "ABDC");
}

}  // namespace
