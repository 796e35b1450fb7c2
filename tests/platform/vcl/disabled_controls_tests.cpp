// Disabled controls as a person meets them: greyed like the platform's own,
// and deaf to clicks, keys and the focus.
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace ui_test;

using DisabledControls = FormTest;

// Builds two equal rows of controls at the same coordinates, one enabled and one disabled, and
// shows them in turn so that one set of rectangles can measure both pictures. Input is then sent
// to the disabled row.
TEST_F(DisabledControls, AreGreyedAndTakeNoClickKeyOrFocus)
{
    form->SetClientSize(330, 130);
    // This edit takes the focus at the start. It has to keep it while the disabled controls are
    // clicked.
    auto* first = add<TEdit>(10, 100, 100, 22);
    struct Row {
        TButton* button;
        TEdit* edit;
        TCheckBox* check;
        TComboBox* combo;
        TSpeedButton* speed;
        TComboBox* drawn; // owner-drawn, by a handler that uses the canvas as prepared
    };
    auto row = [this](int y) {
        Row r{add<TButton>(10, y, 80, 25), add<TEdit>(100, y, 100, 22), add<TCheckBox>(210, y, 110, 20),
              add<TComboBox>(10, y + 35, 120, 22), add<TSpeedButton>(140, y + 35, 80, 25),
              add<TComboBox>(230, y + 35, 95, 22)};
        r.button->SetCaption(L"Button");
        r.edit->SetText(L"Edit text");
        r.check->SetCaption(L"Check box");
        r.combo->Items()->Add(L"Combo item");
        r.combo->SetItemIndex(0);
        r.speed->SetCaption(L"Speed");
        r.drawn->SetStyle(csOwnerDrawFixed);
        r.drawn->SetItemHeight(16);
        r.drawn->Items()->Add(L"Drawn item");
        r.drawn->SetItemIndex(0);
        // The handler outlives this lambda's local row, so it captures a copy of the control
        // pointer rather than a reference to r.
        TComboBox* drawn = r.drawn;
        // No colour is set here. The grey text of the disabled control must therefore come from
        // the canvas as it was prepared before the call.
        r.drawn->OnDrawItem = [drawn](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
            drawn->Canvas()->FillRect(rect);
            drawn->Canvas()->TextOut(rect.Left + 2, rect.Top + 1, drawn->Items()->Get(index));
        };
        return r;
    };
    auto* after = add<TButton>(220, 100, 80, 25);
    const Row on = row(0);
    const Row off = row(0);
    // The controls have different types, so the list names their common base explicitly; the
    // element type could not be deduced from the mixed pointers.
    for (TControl* c : std::initializer_list<TControl*>{off.button, off.edit, off.check, off.combo, off.speed, off.drawn})
        c->SetEnabled(false);
    form->Show();
    first->SetFocus();
    process_events();

    // The same controls at the same place, enabled and disabled: the text of
    // a disabled one is never darker than the grey of disabled text.
    auto grab_row = [this](const Row& shown, const Row& hidden) {
        // The two rows overlap, so the other one is hidden before the picture is taken. Pending
        // events are handled first so that the grab sees the new visibility.
        for (TControl* c : std::initializer_list<TControl*>{hidden.button, hidden.edit, hidden.check, hidden.combo,
                                                            hidden.speed, hidden.drawn})
            c->SetVisible(false);
        for (TControl* c : std::initializer_list<TControl*>{shown.button, shown.edit, shown.check, shown.combo,
                                                            shown.speed, shown.drawn})
            c->SetVisible(true);
        process_events();
        return grab(form);
    };
    const QImage enabled = grab_row(on, off);
    // The disabled row has to be grabbed last, because this call leaves it visible for the clicks
    // further down.
    const QImage disabled = grab_row(off, on);
    std::filesystem::create_directories("vcl_pictures");
    enabled.save("vcl_pictures/enabled-controls.png");
    disabled.save("vcl_pictures/disabled-controls.png");
    const int grey = luminance(ColorToRGB(clGrayText));
    struct Text {
        const char* name;
        TRect area; // where the control's text lies
    };
    // Each area lies inside its control, away from borders and glyphs that could be darker than
    // the text. The button covers 10 to 90 across and is measured from 14 to 86; the check box
    // starts at 210 but is measured from 230, past its box.
    const Text texts[] = {{"button", TRect(14, 5, 86, 20)},     {"edit", TRect(104, 4, 196, 18)},
                          {"check box", TRect(230, 2, 318, 18)}, {"combo box", TRect(13, 38, 100, 54)},
                          {"speed button", TRect(144, 39, 216, 56)}, {"owner-drawn combo box", TRect(233, 38, 300, 54)}};
    for (const Text& t : texts) {
        // Brightness is compared with some slack: enabled text must be more than 40 darker than
        // the grey, and disabled text may be at most 8 darker. The limit of 200 catches a control
        // that draws no text at all.
        EXPECT_LT(darkest(enabled, t.area), grey - 40) << t.name << " enabled draws dark text";
        EXPECT_GE(darkest(disabled, t.area), grey - 8) << t.name << " disabled draws grey text";
        EXPECT_LT(darkest(disabled, t.area), 200) << t.name << " disabled still shows its text";
    }
    // A disabled edit, like the platform's, lies on the face colour.
    EXPECT_EQ(pixel(disabled, 190, 11), ColorToRGB(clBtnFace));
    // The point (190, 11) is inside the edit, which spans 100 to 200, and to the right of its
    // short text, so it shows the background.
    EXPECT_EQ(pixel(enabled, 190, 11), ColorToRGB(clWindow));

    // Clicks do nothing, the focus stays, and Tab passes them by.
    int clicks = 0;
    off.button->OnClick = [&clicks](TObject*) { ++clicks; };
    off.speed->OnClick = [&clicks](TObject*) { ++clicks; };
    // The point (20, 8) falls inside every control of this list, the lowest of which is 20 high.
    for (TControl* c : std::initializer_list<TControl*>{off.button, off.edit, off.check, off.combo, off.speed})
        click(c, 20, 8);
    process_events();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(off.check->Checked());
    EXPECT_TRUE(first->Focused());
    // The keys go to whatever has the focus, so a disabled edit that had taken it would now show a
    // changed text.
    type("ab");
    EXPECT_EQ(off.edit->Text(), L"Edit text");
    // The enabled row gives up its tab stops so that none of its controls can catch the Tab key.
    // The cast is valid only for TWinControl descendants, which is what the list is limited to.
    for (TControl* c : std::initializer_list<TControl*>{on.button, on.edit, on.check, on.combo})
        static_cast<TWinControl*>(c)->SetTabStop(false);
    key(Qt::Key_Tab);
    EXPECT_TRUE(after->Focused()) << "Tab skips the disabled controls";
}

} // namespace
