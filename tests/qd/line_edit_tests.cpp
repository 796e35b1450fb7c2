// The library's line edit driven as a person drives it: typing through the
// character filter and in overwrite mode, Esc, Enter, a refused exit, the
// Insert key offered to the application, F4 and the focus colours.
#include "qd/insert_mode.h"
#include "qd/standard_edit.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

// Gives each test two edits on a shown form, with the focus already in the first. Creation order
// matters: Tab and Enter go from edit to other.
struct LineEdits : ControlTest {
    QD_line_edit* edit = nullptr;
    QD_line_edit* other = nullptr;
    void SetUp() override
    {
        // Has to run first, since the edits are placed on the form the base fixture provides.
        ControlTest::SetUp();
        edit = add<QD_line_edit>(10, 10, 120, 22);
        other = add<QD_line_edit>(10, 40, 120, 22);
        form->Show();
        edit->SetFocus();
        process_events();
    }
};

TEST_F(LineEdits, CharacterRangeFiltersWhatIsTyped)
{
    struct Row {
        const char* name;
        std::wstring range;
        QString typed;
        std::wstring expected;
    } rows[] = {
        {"digits only", L"0123456789", "1a2b3", L"123"},
        {"no range takes all", L"", "a1 b", L"a1 b"},
        {"above 127 only when listed", L"0123456789", QString::fromUtf8("1é2"), L"12"},
        {"listed above 127", L"0123456789é", QString::fromUtf8("1é2"), L"1é2"},
    };
    for (const Row& r : rows) {
        edit->SetText(L"");
        // The range lists the accepted characters one by one; an empty range switches the filter
        // off.
        edit->SetCharRange(r.range);
        type(r.typed);
        EXPECT_EQ(edit->Text(), r.expected) << r.name;
    }
    edit->SetCharRange(L"0123456789");
    edit->SetText(L"123");
    // Puts the caret at the end, so that Backspace has a character before it to delete.
    edit->SetSelStart(3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), L"12") << "Backspace is not filtered";
    std::wstring passed;
    // Records what the handler receives after the filter. Ctrl+Backspace arrives as 127 and
    // passes, the refused x arrives as 0, and 5 arrives unchanged, so a handler must expect a zero
    // character.
    edit->OnKeyPress = [&](TObject*, wchar_t& k) { passed += k; };
    key(Qt::Key_Backspace, Qt::ControlModifier);
    type("x5");
    EXPECT_EQ(passed, (std::wstring{wchar_t(127), 0, L'5'})) << "control characters pass the filter, letters do not";
}

TEST_F(LineEdits, OverwriteModeReplacesCharactersAndAppendsAtTheEnd)
{
    edit->set_insert_mode(false);
    edit->SetText(L"abcdef");
    // Six is the text's length, so there is no character under the caret to overwrite.
    edit->SetSelStart(6);
    type("x");
    EXPECT_EQ(edit->Text(), L"abcdefx") << "at the end the character is appended";

    // Selects "bcd" in "abcdefx". Z takes the place of all three and the caret lands at 2; Y and W
    // then overwrite e and f one at a time.
    edit->SetSelStart(1);
    edit->SetSelLength(3);
    type("Z");
    EXPECT_EQ(edit->Text(), L"aZefx") << "three selected characters become the one typed";
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 0);
    type("YW");
    EXPECT_EQ(edit->Text(), L"aZYWx");

    edit->set_insert_mode(true);
    edit->SetSelStart(0);
    type("-");
    EXPECT_EQ(edit->Text(), L"-aZYWx") << "insert mode inserts";
}

// Calls the helper directly with a text, a position, a selection length and the new character.
// False means that nothing was replaced and the text is unchanged.
TEST(OverwriteText, NeverOverwritesAControlCharacter)
{
    std::wstring text = L"ab\r\ncd";
    // Position 2 holds the carriage return; overwriting it would break the line end in two.
    EXPECT_FALSE(qd_overwrite_text(text, 2, 0, L'x'));
    EXPECT_EQ(text, L"ab\r\ncd");
    EXPECT_FALSE(qd_overwrite_text(text, 6, 0, L'x')) << "at the end";
    // Position 4 is the c after the line break, and the selection covers just that character.
    EXPECT_TRUE(qd_overwrite_text(text, 4, 1, L'x')) << "a one-character selection is just replaced";
    EXPECT_EQ(text, L"ab\r\nxd");
}

TEST_F(LineEdits, EscRestoresTheTextOfEntryAndARefusedExitKeepsIt)
{
    edit->SetText(L"Beton");
    // The text of entry is saved when the focus arrives, and SetUp had already focused the edit
    // while it was empty. Leaving and coming back makes "Beton" the saved text.
    other->SetFocus();
    edit->SetFocus();
    process_events();
    EXPECT_EQ(edit->SelLength(), 5) << "AutoSelect selects all on entry";
    type("Stal");
    EXPECT_EQ(edit->Text(), L"Stal");
    EXPECT_FALSE(edit->Aborted());
    key(Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), L"Beton");
    EXPECT_EQ(edit->SelLength(), 5);
    EXPECT_TRUE(edit->Aborted());
    key(Qt::Key_Tab);
    EXPECT_TRUE(other->Focused()) << "an exit after Esc runs normally";
    EXPECT_TRUE(edit->Aborted()) << "Aborted stays until the next entry";

    // A refused exit keeps the focus; the next entry does not save again.
    bool allow = false;
    std::vector<std::wstring> asked;
    // The handler refuses the exit by setting ok to false. It also records the text at each
    // request, so a second request for the same Tab would show up in the list.
    edit->OnExit = [&](TObject*, bool& ok) {
        asked.push_back(edit->Text());
        ok = allow;
    };
    // A real new entry: it clears Aborted and saves "Beton" again.
    edit->SetFocus();
    process_events();
    EXPECT_FALSE(edit->Aborted());
    type("Drewno");
    key(Qt::Key_Tab);
    process_events();
    EXPECT_TRUE(edit->Focused()) << "the owner refused the exit";
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Drewno"}));
    // Typed after the refused exit. Had the return of the focus counted as an entry, Esc would
    // bring back "Drewno" instead of "Beton".
    type("!");
    key(Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), L"Beton") << "Esc goes back to the first entry's text";
    allow = true;
    // Changes the text from code, not by typing; Modified still turns true, because the comparison
    // is with the saved "Beton".
    edit->SetText(L"Szkło");
    key(Qt::Key_Tab);
    process_events();
    EXPECT_TRUE(other->Focused());
    EXPECT_TRUE(edit->Modified()) << "the line edit reports the change against its text of entry";
    EXPECT_EQ(edit->get_old_text(), L"Beton");
}

TEST_F(LineEdits, EnterMovesToTheNextControlThatQualifiesAndWraps)
{
    // Three controls follow the first two, each failing one condition for taking the focus:
    // visible, enabled, tab stop. Enter from other must pass all three before it wraps to edit.
    auto* hidden = add<QD_line_edit>(10, 70, 120, 22);
    auto* disabled = add<QD_line_edit>(10, 100, 120, 22);
    auto* no_stop = add<QD_line_edit>(10, 130, 120, 22);
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    no_stop->SetTabStop(false);
    key(Qt::Key_Return);
    EXPECT_TRUE(other->Focused());
    key(Qt::Key_Return);
    EXPECT_TRUE(edit->Focused()) << "hidden, disabled and non-stop controls are passed over, the walk wraps";

    other->SetEnabled(false);
    key(Qt::Key_Return);
    EXPECT_TRUE(edit->Focused()) << "with no other control the focus stays";
}

TEST_F(LineEdits, InsertKeyIsOfferedToTheApplicationHook)
{
    std::vector<LPARAM> offered;
    bool handle = true;
    // The hook captures locals by reference, so it has to be removed before the test returns.
    Application->OnMessage = [&](MSG& m, bool& handled) {
        if (m.message == 5032 && m.hwnd == nullptr) {
            // The lParam carries the mode asked for, the opposite of the edit's current one: 0
            // while it inserts, 1 once it overwrites.
            offered.push_back(m.lParam);
            handled = handle;
        }
    };
    edit->SetText(L"abc");
    edit->SetSelStart(1);
    std::vector<WORD> keys;
    edit->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { keys.push_back(k); };
    key(Qt::Key_Insert);
    // The edit does not switch by itself when Insert is handled, so the test sets the mode to get
    // the opposite request next.
    edit->set_insert_mode(false);
    key(Qt::Key_Insert);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(offered, (std::vector<LPARAM>{0, 1})) << "lParam 1 asks for insert mode; Shift+Insert is not offered";
    EXPECT_EQ(edit->Text(), L"abc");
    EXPECT_FALSE(edit->InsertMode()) << "the edit never toggles its own mode";
    // Of three Insert presses the two offered ones are swallowed by the hook; the one counted is
    // Shift+Insert.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), WORD(VK_INSERT)), 1) << "a handled Insert goes no further";

    // A hook that sees the message but leaves it unhandled gives the same result as no hook:
    // false, with the key code kept so that normal key handling can go on.
    handle = false;
    WORD k = VK_INSERT;
    EXPECT_FALSE(qd_insert_key_hook(true, k, TShiftState{}));
    EXPECT_EQ(k, VK_INSERT);
    Application->OnMessage = nullptr;
    EXPECT_FALSE(qd_insert_key_hook(true, k, TShiftState{}));
}

TEST_F(LineEdits, InsertModeReachesNestedEdits)
{
    auto* panel = add<TPanel>(150, 10, 120, 100);
    auto* inner = add<QD_line_edit>(5, 5, 100, 22, panel);
    // A plain edit without an insert mode sits among the others, so the walk has to pass over it.
    auto* plain = add<TEdit>(5, 40, 100, 22, panel);
    qd_set_insert_mode_all(form, false);
    EXPECT_FALSE(edit->InsertMode());
    EXPECT_FALSE(other->InsertMode());
    EXPECT_FALSE(inner->InsertMode());
    (void)plain;
    qd_set_insert_mode_all(form, true);
    EXPECT_TRUE(inner->InsertMode());
}

TEST_F(LineEdits, CtrlASelectsAllAndF4ClicksTheButton)
{
    edit->SetText(L"Beton C20");
    edit->SetSelStart(2);
    key(Qt::Key_A, Qt::ControlModifier);
    // Nine is the full length of "Beton C20", although the caret stood at 2.
    EXPECT_EQ(edit->SelLength(), 9);

    int clicks = 0;
    edit->Button()->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, edit->Button());
        ++clicks;
    };
    key(Qt::Key_F4);
    EXPECT_EQ(clicks, 0) << "a hidden button is not clicked";
    edit->set_show_button(true);
    key(Qt::Key_F4);
    EXPECT_EQ(clicks, 1);
    int enters = 0;
    other->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { enters += k == VK_RETURN; };
    // Both edits share one counter. Enter moves the focus during the key press, and a count of 2
    // would mean the same press had also reached the newly focused edit.
    edit->OnKeyDown = other->OnKeyDown;
    key(Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(edit->Button()->Hint(), L"Wysuń menu (F4)");
    EXPECT_FALSE(edit->Button()->IsVisualStylesEnabled());
    EXPECT_EQ(edit->Button()->Width(), 18);
    // The extra 1 pushes the button one pixel past the client area: a right edge of 120 gives 103
    // to 121. Top 1 and height 20 leave one pixel free above and below.
    EXPECT_EQ(edit->Button()->Left(), edit->ClientRect().Right - 18 + 1);
    EXPECT_EQ(edit->Button()->Top(), 1);
    EXPECT_EQ(edit->Button()->Height(), edit->Height() - 2);
    int margins = static_cast<int>(edit->Perform(EM_GETMARGINS, 0, 0));
    // EM_GETMARGINS returns the right margin in the high word; it equals the button's width.
    EXPECT_EQ(HIWORD(margins), 18) << "the text keeps clear of the button";
}

TEST_F(LineEdits, ColoursAndBorderFollowTheFocus)
{
    for (QD_line_edit* e : {edit, other}) {
        e->set_color(QD_COLOR_NORM_BKGR, clWhite);
        e->set_color(QD_COLOR_ACTV_BKGR, TColor(0x00C0FFFF));
        e->set_color(QD_COLOR_ACTV_FRGR, clNavy);
        e->set_color(QD_COLOR_NORM_BORDER, clGray);
        e->set_color(QD_COLOR_ACTV_BORDER, clRed);
        e->SetText(L"Beton");
    }
    // Moves the focus away and back, so that the edit is entered with the new colours already set.
    other->SetFocus();
    edit->SetFocus();
    process_events();
    EXPECT_EQ(edit->Color(), TColor(0x00C0FFFF));
    EXPECT_EQ(edit->Font()->Color(), clNavy);
    EXPECT_EQ(other->Color(), clWhite);
    save_png(form, ::testing::TempDir() + "line_edit_focus.png");
    EXPECT_EQ(at(10, 10), ColorToRGB(clRed)) << "border of the focused edit";
    // The edit is 22 high, so an offset of 21 is its bottom row of pixels.
    EXPECT_EQ(at(10 + 60, 10 + 21), ColorToRGB(clRed));
    EXPECT_EQ(at(10, 40), ColorToRGB(clGray)) << "border of the other edit";
    EXPECT_EQ(at(10 + 100, 10 + 11), ColorToRGB(TColor(0x00C0FFFF))) << "active background";
    EXPECT_EQ(at(10 + 100, 40 + 11), ColorToRGB(clWhite));

    key(Qt::Key_Tab);
    process_events();
    EXPECT_EQ(edit->Color(), clWhite);
    // No normal text colour has been set, so the font falls back to the window text colour.
    EXPECT_EQ(edit->Font()->Color(), clWindowText);
    EXPECT_EQ(at(10, 10), ColorToRGB(clGray));

    edit->SetParentColor(true);
    edit->set_color(QD_COLOR_NORM_FRGR, clMaroon);
    EXPECT_EQ(edit->Font()->Color(), clMaroon) << "with the parent's colour only the font follows";
    EXPECT_EQ(edit->Color(), form->Color());
}

TEST(EditButtons, ThemeStateLivesFromFirstToLastButton)
{
    ui_test::ensure_application();
    // The second round shows that the count climbs from zero again after the last button has gone.
    // The form owns both edits, so deleting it destroys their buttons.
    for (int round = 0; round < 2; ++round) {
        TForm* form = NewObject<TForm>(nullptr);
        auto* a = new QD_line_edit(form);
        a->SetParent(form);
        auto* b = new QD_line_edit(form);
        b->SetParent(form);
        EXPECT_EQ(QD_edit_button::live_buttons(), 2);
        delete form;
        EXPECT_EQ(QD_edit_button::live_buttons(), 0);
    }
}

} // namespace
