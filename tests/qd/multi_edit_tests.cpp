// The multi-line edit driven by typing: Enter and Ctrl+Enter with and
// without WantReturns, the arrows, line breaks flushed to blanks, Esc after
// a refused exit, overwrite typing before a line break and the focus colours.
#include "qd/insert_mode.h"
#include "qd/multi_edit.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/stdctrls.h"

#include <string>

namespace {

using namespace ui_test;

struct MultiEdits : ControlTest {
    QD_multi_edit* memo = nullptr;
    QD_multi_edit* other = nullptr;
    void SetUp() override
    {
        ControlTest::SetUp();
        // The colour test reads pixels at fixed points of these two rectangles, so moving a
        // control means changing its coordinates too.
        memo = add<QD_multi_edit>(10, 10, 200, 60);
        other = add<QD_multi_edit>(10, 80, 200, 60);
        // The form is shown before the focus is set and the events are run, so that typed keys
        // reach memo from the first line of a test.
        form->Show();
        memo->SetFocus();
        process_events();
    }
};

TEST_F(MultiEdits, EnterBreaksTheLineOrMovesOn)
{
    auto* ok = add<TButton>(220, 10, 75, 25);
    ok->SetDefault(true);
    int clicks = 0;
    // The default button is there to catch an Enter that gets past the edit; the count must stay
    // at zero.
    ok->OnClick = [&](TObject*) { ++clicks; };
    type("ab");
    key(Qt::Key_Return);
    type("c");
    EXPECT_EQ(memo->Text(), L"ab\r\nc") << "WantReturns on: a line break";

    memo->SetWantReturns(false);
    key(Qt::Key_Return, Qt::ControlModifier);
    type("d");
    EXPECT_EQ(memo->Text(), L"ab\r\nc\r\nd") << "Ctrl+Enter still breaks the line";
    key(Qt::Key_Return);
    EXPECT_TRUE(other->Focused()) << "Enter moves to the next control";
    EXPECT_EQ(clicks, 0) << "and does not reach the default button";
    EXPECT_EQ(memo->Text(), L"ab\r\nc\r\nd");
}

TEST_F(MultiEdits, ArrowsMoveTheCaretBetweenLines)
{
    type("one");
    key(Qt::Key_Return);
    type("two");
    key(Qt::Key_Up);
    EXPECT_TRUE(memo->Focused());
    // The caret stood after "two", at column 3, and "one" is just as long, so it lands at the end
    // of the first line.
    EXPECT_EQ(memo->SelStart(), 3) << "caret on the first line";
    memo->SetArrowGoToNextCtrl(true);
    key(Qt::Key_Down);
    EXPECT_TRUE(memo->Focused()) << "outside a grid the arrows never leave the control";
}

TEST_F(MultiEdits, FlushReturnsPutsTheTextOnOneLine)
{
    // A CR LF pair counts as one break and becomes one blank, as does a lone CR or LF. Two pairs
    // in a row give two blanks, and a break at the end disappears.
    struct Row {
        std::wstring text;
        std::wstring shown;
    } rows[] = {
        {L"a\r\nb", L"a b"}, {L"a\r\n\r\nb", L"a  b"}, {L"a\r\n", L"a"}, {L"a\nb\rc", L"a b c"}, {L"\r\n", L""},
    };
    memo->set_flush_ret(true);
    for (const Row& r : rows) {
        memo->SetText(r.text);
        EXPECT_EQ(memo->Text(), r.shown) << "row with " << r.text.size() << " characters";
    }
    memo->set_flush_ret(false);
    memo->SetText(L"x\r\ny");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->set_flush_ret(true);
    EXPECT_EQ(memo->Text(), L"x y") << "switching the mode on flushes the text at once";
    EXPECT_EQ(memo->Lines()->Count(), 1);
}

TEST_F(MultiEdits, EscRestoresTheTextOfTheFirstEntryAfterARefusedExit)
{
    memo->SetText(L"Beton");
    // Leaving and entering again makes "Beton" the text of entry, which Esc should bring back.
    other->SetFocus();
    memo->SetFocus();
    process_events();
    bool allow = false;
    int asked = 0;
    memo->OnExit = [&](TObject*, bool& ok) {
        ++asked;
        ok = allow;
    };
    // Selects everything, so the typed word replaces the text instead of being added to it.
    key(Qt::Key_A, Qt::ControlModifier);
    type("Stal");
    key(Qt::Key_Tab);
    process_events();
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(memo->Text(), L"Stal") << "a refused exit keeps what was typed";
    // Typing goes on after the refusal, so Esc has to reach back past "Stal" to "Beton": a refused
    // exit does not start a new entry.
    type("!");
    key(Qt::Key_Escape);
    EXPECT_EQ(memo->Text(), L"Beton");
    EXPECT_TRUE(memo->Aborted());
    allow = true;
    key(Qt::Key_Tab);
    process_events();
    EXPECT_TRUE(other->Focused());
    // The text is again that of the entry, so leaving reports no change.
    EXPECT_FALSE(memo->Modified());
}

TEST_F(MultiEdits, OverwriteTypingStopsBeforeALineBreak)
{
    memo->SetText(L"ab\r\ncd");
    qd_set_insert_mode_all(form, false);
    EXPECT_FALSE(memo->InsertMode());
    // Puts the caret between a and b. X then takes the place of b, and Y, with only the line break
    // ahead, is inserted.
    memo->SetSelStart(1);
    type("XY");
    EXPECT_EQ(memo->Text(), L"aXY\r\ncd") << "b is overwritten; Y goes in before the line break";
    type("Z");
    EXPECT_EQ(memo->Text(), L"aXYZ\r\ncd");
    qd_set_insert_mode_all(form, true);
}

TEST_F(MultiEdits, FocusColoursAndBorder)
{
    // Both edits get the same active colours, so any difference in the checks below comes from the
    // focus alone.
    for (QD_multi_edit* m : {memo, other}) {
        m->set_color(QD_COLOR_ACTV_BKGR, TColor(0x00E0FFE0));
        m->set_color(QD_COLOR_ACTV_BORDER, clBlue);
        m->SetText(L"Beton\r\nStal");
    }
    other->SetFocus();
    memo->SetFocus();
    process_events();
    EXPECT_EQ(memo->Color(), TColor(0x00E0FFE0));
    EXPECT_EQ(other->Color(), clWindow);
    EXPECT_EQ(at(10, 10), ColorToRGB(clBlue));
    EXPECT_EQ(at(10, 80), ColorToRGB(cl3DDkShadow));
    // This point lies inside memo, which spans 10 to 210 across and 10 to 70 down, and well to the
    // right of its short text.
    EXPECT_EQ(at(200, 60), ColorToRGB(TColor(0x00E0FFE0)));
}

} // namespace
