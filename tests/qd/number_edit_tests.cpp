// The number edit driven by typing and leaving it: display format, both
// decimal separators, clean-up of the text, the range with its tolerance and
// messages, the owner's check and the change flags.
#include "qd/message_dialog.h"
#include "qd/number_edit.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/sysutils.h"

#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace ui_test;

struct NumberEdits : ControlTest {
    QD_number_edit* edit = nullptr;
    QD_line_edit* other = nullptr;
    // The tests change the decimal separator, a global setting; the one found at the start is kept
    // here and put back in TearDown.
    wchar_t separator = L'.';
    std::vector<std::wstring> messages;
    void SetUp() override
    {
        ControlTest::SetUp();
        separator = FormatSettings.DecimalSeparator;
        edit = add<QD_number_edit>(10, 10, 120, 22);
        other = add<QD_line_edit>(10, 40, 120, 22);
        form->Show();
        other->SetFocus();
        process_events();
    }
    void TearDown() override
    {
        FormatSettings.DecimalSeparator = separator;
        ControlTest::TearDown();
    }
    // The next message box is noted and closed with its button.
    void expect_message()
    {
        // Has to be called before the step that raises the message, since the box holds up that
        // step until it is closed. Text and caption are stored together, joined by a bar.
        answer_modal([this](TCustomForm* form) {
            auto* box = dynamic_cast<Tdlg_message*>(form);
            ASSERT_NE(box, nullptr);
            messages.push_back(box->message_text + L"|" + box->Caption());
            box->buttons.at(0)->Click();
        });
    }
    void enter_and_type(const QString& text)
    {
        // Entering the edit makes typing replace its old text: with 5 shown, typing
        // 100.000000000001 gives that number and not one starting with 5.
        edit->SetFocus();
        process_events();
        type(text);
    }
    // Tab, and the form active again once the message box has gone, as the
    // window manager makes it.
    void leave_after_message()
    {
        leave();
        form->Handle()->activateWindow();
        process_events();
    }
    void leave()
    {
        // The exit runs the edit's checks, and the events are processed so that the focus has
        // settled before a test looks at it.
        key(Qt::Key_Tab);
        process_events();
    }
};

TEST_F(NumberEdits, ShowsValuesThroughTheFormatWithTheSystemSeparator)
{
    EXPECT_EQ(edit->Text(), L"0") << "a new edit shows its minimum";
    EXPECT_EQ(edit->Alignment(), taRightJustify);
    // Trailing zeros are not shown, so 2 has no separator, and a third is cut to eight decimals.
    struct Row {
        double value;
        wchar_t separator;
        std::wstring shown;
    } rows[] = {
        {1.5, L'.', L"1.5"}, {2, L'.', L"2"}, {1.0 / 3, L'.', L"0.33333333"}, {1.5, L',', L"1,5"},
        {-12.25, L',', L"-12,25"},
    };
    for (const Row& r : rows) {
        FormatSettings.DecimalSeparator = r.separator;
        edit->set_value(r.value);
        EXPECT_EQ(edit->Text(), r.shown) << r.value;
    }
    // The handler receives the finished text and adds to it only above 1, so 3 becomes "3 m".
    edit->OnFormat = [](TObject*, double value, std::wstring& text) { text += value > 1 ? L" m" : L""; };
    edit->set_value(3);
    EXPECT_EQ(edit->Text(), L"3 m") << "the owner may change the text";
}

TEST_F(NumberEdits, TypingTakesEitherSeparatorOnce)
{
    FormatSettings.DecimalSeparator = L',';
    edit->set_char_range(L"0123456789-.");
    EXPECT_EQ(edit->CharRange(), L"0123456789-,") << "the range's separator becomes the system's";
    // The first point is taken and turned into a comma. The second point and the typed comma are
    // refused, as one separator is already there, and x is outside the range, which leaves
    // "1,527".
    enter_and_type("1.5.2,7x");
    EXPECT_EQ(edit->Text(), L"1,527");
    leave();
    EXPECT_DOUBLE_EQ(edit->get_value(), 1.527);
    EXPECT_EQ(edit->Text(), L"1,527");
}

TEST_F(NumberEdits, CleansTheTextBeforeReadingIt)
{
    edit->SetText(L"12,75");
    // Nothing is typed; entering alone cleans the text. The decimals are cut off, not rounded, so
    // 12,75 becomes 12.
    enter_and_type("");
    EXPECT_EQ(edit->Text(), L"12") << "without a separator in the range the decimals go on entry";
    EXPECT_DOUBLE_EQ(edit->get_value(), 12);

    FormatSettings.DecimalSeparator = L',';
    edit->set_char_range(L"0123456789-,");
    edit->SetText(L"1 234,5");
    // Set by hand so that the write-back done by get_value would be noticed if it cleared the
    // flag.
    edit->SetModified(true);
    EXPECT_DOUBLE_EQ(edit->get_value(), 1234.5);
    EXPECT_EQ(edit->Text(), L"1234,5") << "reading the value writes the cleaned text back";
    EXPECT_TRUE(edit->Modified()) << "and leaves Modified as it was";

    edit->set_char_range(L"0123456789-, \u00A0");
    EXPECT_DOUBLE_EQ(edit->update_value(L"1 234\u00A0567,25"), 1234567.25) << "group blanks are dropped";
    // Reading stops at the minus inside the text and keeps 12; with no digits at all the value is
    // 0.
    EXPECT_DOUBLE_EQ(edit->update_value(L"12-3"), 12) << "the leading number";
    EXPECT_DOUBLE_EQ(edit->update_value(L"--"), 0);
    EXPECT_DOUBLE_EQ(edit->update_value(L""), 0);
}

TEST_F(NumberEdits, RangeSnapsWithinTheToleranceAndRefusesBeyondIt)
{
    edit->set_char_range(L"0123456789-.");
    edit->SetMax(100);
    edit->set_value(5);
    // The excess of 0.000000000001 is within the tolerance and snaps to 100 without a message,
    // whereas 0.1 too much, below, is refused.
    enter_and_type("100.000000000001");
    leave();
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(edit->Text(), L"100");
    EXPECT_TRUE(messages.empty());

    enter_and_type("100.1");
    expect_message();
    leave_after_message();
    EXPECT_EQ(messages, (std::vector<std::wstring>{
                            L"Zbyt duża wartość.\n\nMaksymalna wartość to 100.000000|Błąd"}));
    EXPECT_TRUE(edit->Focused()) << "the focus stays";
    EXPECT_EQ(edit->Text(), L"100") << "the value of entry returns";

    edit->SetMin(-10);
    // The focus never left the edit, so there was no new entry to replace the text, and it has to
    // be selected by hand.
    key(Qt::Key_A, Qt::ControlModifier);
    type("-11");
    expect_message();
    leave_after_message();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(L"-10.000000"), std::wstring::npos);
    EXPECT_TRUE(edit->Focused());

    // Esc then Tab: back to the first entry's value without a check.
    type("500");
    // 500 is above the maximum and would raise a third message if it were checked. Esc puts back
    // 100 first, so no answer is prepared for a box.
    key(Qt::Key_Escape);
    leave();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(edit->Text(), L"100");
    EXPECT_FALSE(edit->ModifiedValue());
}

TEST_F(NumberEdits, OwnersCheckDecidesOrIsIgnoredWithoutRange)
{
    bool check_it = true;
    bool result = false;
    // The first flag says whether the edit makes its own check, the second is the owner's verdict.
    // While the first is true and no range is set, a false verdict is ignored; once it is false,
    // the verdict alone decides.
    edit->OnPerformCheck = [&](TObject*, bool& it, bool& res) {
        it = check_it;
        res = result;
    };
    enter_and_type("7");
    leave();
    EXPECT_TRUE(other->Focused()) << "without a range the owner's result does not matter";

    check_it = false;
    enter_and_type("8");
    leave();
    EXPECT_TRUE(edit->Focused()) << "the owner refused without a check";
    EXPECT_EQ(edit->Text(), L"7");
    // The same exit is tried again with only the verdict changed, and now it goes through.
    result = true;
    leave();
    EXPECT_TRUE(other->Focused());
}

TEST_F(NumberEdits, ModifiedFlagsTellValueFromWrittenDecimals)
{
    edit->set_char_range(L"0123456789-.");
    edit->set_value(1.5);
    // 1.50 and 1.5 differ as text but not as numbers, so only Modified is set, and the display
    // then drops the extra zero.
    enter_and_type("1.50");
    leave();
    EXPECT_TRUE(edit->Modified()) << "more decimals were written";
    EXPECT_FALSE(edit->ModifiedValue());
    EXPECT_EQ(edit->Text(), L"1.5");

    enter_and_type("2");
    leave();
    EXPECT_TRUE(edit->Modified());
    EXPECT_TRUE(edit->ModifiedValue());

    // The same text is typed over itself, so both flags are cleared again although keys were
    // pressed.
    enter_and_type("2");
    leave();
    EXPECT_FALSE(edit->Modified());
    EXPECT_FALSE(edit->ModifiedValue());
}

} // namespace
