// The column chooser as a user drives it from the header menu: keys move the
// selection, the tool buttons move columns down and restore the defaults,
// and the check box below the list switches the stretching column.
#include "column_grid_fixture.h"
#include "modal_support.h"

#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"
#include "qd/grids/column_dialog.h"
#include "qd/grids/column_grid.h"

#include <functional>

using namespace grid_test;

namespace {

const GRID_COLUMN kColumns[6] = {
    {"Mark", L"", nullptr, 20, false},     {"Name", L"Name", nullptr, 60, false},
    {"Unit", L"Unit", nullptr, 40, false}, {"Value", L"Value", nullptr, 50, false},
    {"Note", L"Note", nullptr, 45, true},  {"Extra", L"Extra", nullptr, 30, false},
};

struct ColumnChooser : ColumnGridForm {
    INIT_GRID init{6, 5, -1, 1, 1, "ChooserTest", 1, 0};

    void set_up_grid()
    {
        grid->init_grid(&init, kColumns);
        ui_test::process_events();
    }

    // Opens the chooser from the header menu, lets the user act, and closes
    // it with Escape.
    void choose(const std::function<void(Tdlg_cols*)>& act)
    {
        bool opened = false;
        ui_test::answer_popup(L"Wybierz kolumny");
        when_modal([&](TCustomForm* modal) {
            auto* dialog = dynamic_cast<Tdlg_cols*>(modal);
            ASSERT_NE(dialog, nullptr);
            opened = true;
            act(dialog);
            dialog->list->SetFocus();
            ui_test::process_events();
            ui_test::key(Qt::Key_Escape);
        });
        ui_test::click(grid, 3, 3);
        ui_test::process_events();
        EXPECT_TRUE(opened);
    }

    static std::string listed(Tdlg_cols* dialog)
    {
        TListItems* items = dialog->list->Items();
        std::string out;
        for (int i = 0; i < items->Count(); ++i) {
            TListItem* item = items->Item(i);
            const std::wstring text = item->SubItems()->Get(0);
            out += std::string(text.begin(), text.end()) + ":" + std::to_string(item->StateIndex()) +
                   (item->Selected() ? "*" : "") + " ";
        }
        return out;
    }
    static void press(QD_custom_button* button)
    {
        ui_test::click(button, button->Width() / 2, button->Height() / 2);
        ui_test::process_events();
    }
    static void tick(TCheckBox* box)
    {
        ui_test::click(box, 6, box->Height() / 2);
        ui_test::process_events();
    }
};

} // namespace

// Move down: the Down key selects the next item, the button moves its
// column one place down until the last item; a column that is not listed
// keeps its place, so the moved columns need not be neighbours in the grid.
TEST_F(ColumnChooser, MoveDownByKeysAndButtonPassesOverAnUnlistedColumn)
{
    set_up_grid();
    grid->column(3)->SetVisible(false);  // Value: not listed
    std::string before, after;
    choose([&](Tdlg_cols* dialog) {
        before = listed(dialog);
        dialog->list->SetFocus();
        ui_test::process_events();
        ui_test::key(Qt::Key_Down);  // Unit
        press(dialog->btn_move_down);
        press(dialog->btn_move_down);
        press(dialog->btn_move_down);  // the last item stays
        after = listed(dialog);
        // The first item never moves.
        ui_test::key(Qt::Key_Home);
        press(dialog->btn_move_down);
    });
    EXPECT_EQ(before, "Zaznaczenie:3 Name:1* Unit:1 Note:0 Extra:1 ");
    EXPECT_EQ(after, "Zaznaczenie:3 Name:1 Note:0 Extra:1 Unit:1* ");
    EXPECT_EQ(order(), "0 1 4 3 5 2") << "Value keeps position 3";
    EXPECT_EQ(grid->ColWidths(5), 40) << "the width moves with the column";
    EXPECT_EQ(grid->ColWidths(2), -1) << "Note stays hidden where it went";
}

// Defaults: the button puts the set-up order, widths and hidden columns
// back at once, and the list shows them.
TEST_F(ColumnChooser, DefaultsButtonRestoresTheSetUpLayout)
{
    set_up_grid();
    grid->ExchangeColumns(1, 3, true);
    grid->setColHidden(4, false);
    grid->setColHidden(2, true);
    ASSERT_EQ(order(), "0 3 2 1 4 5");
    std::string restored;
    choose([&](Tdlg_cols* dialog) {
        press(dialog->btn_default);
        restored = listed(dialog);
        EXPECT_EQ(order(), "0 1 2 3 4 5") << "applied while the dialog is open";
    });
    EXPECT_EQ(restored, "Zaznaczenie:3 Name:1 Unit:1 Value:1 Note:0 Extra:1 ");
    EXPECT_EQ(widths(), "20 60 40 50 -1 30");
}

// The check box below the list: enabled only when the set-up names a
// stretching column, ticked while the grid stretches; its state is applied
// when the dialog closes.
TEST_F(ColumnChooser, CalcBoxSwitchesTheStretchingColumnOnClosing)
{
    struct Case {
        const char* name;
        int setUpAlign;
        const wchar_t* caption;
        bool enabled;
    } cases[] = {
        {"no stretching column", -1, L"Doliczaj kolumny", false},
        {"one stretching column", 1, L"Dolicz kolumnę Name", true},
        {"fill mode", -2, L"Doliczaj kolumny", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        init.alignColId = c.setUpAlign;
        set_up_grid();
        const int stretching = grid->AlignColNumber();
        bool enabled = false, ticked = false;
        std::wstring caption;
        // Clicking the box clears it: closing stops the stretching.
        choose([&](Tdlg_cols* dialog) {
            enabled = dialog->btn_dolicz->Enabled();
            ticked = dialog->btn_dolicz->Checked();
            caption = dialog->btn_dolicz->Caption();
            tick(dialog->btn_dolicz);
        });
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(ticked, c.setUpAlign != -1);
        EXPECT_TRUE(caption == c.caption);
        EXPECT_EQ(grid->AlignColNumber(), c.enabled ? -1 : stretching);
        if (!c.enabled)
            continue;
        // Ticking it again brings the set-up's stretching back.
        grid->column(1)->Width = 70;
        choose([&](Tdlg_cols* dialog) {
            ticked = dialog->btn_dolicz->Checked();
            tick(dialog->btn_dolicz);
        });
        EXPECT_FALSE(ticked);
        EXPECT_EQ(grid->AlignColNumber(), stretching);
        if (c.setUpAlign >= 0) {
            EXPECT_EQ(grid->AlignColMinWidth(), 70) << "the stretching column's width is its least";
        }
    }
}
