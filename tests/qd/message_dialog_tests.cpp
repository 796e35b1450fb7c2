// The library's message box: button sets and results, caption replacements,
// prefixes, layout rows, text lines and widths, the check box and the
// accessible object.
#include "qd/library_texts.h"
#include "qd/message_dialog.h"
#include "qd/panel.h"
#include "tests/support/ui_support.h"

#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What the box showed, read while it is up.
struct Seen {
    // Filled in the order of the box's button list, so one index means the same button here, in
    // bounds and in press().
    std::vector<std::wstring> captions;
    std::vector<TRect> bounds;
    // The number of entries in the box's text_lines, so it tells how the message was split, not
    // how much of it fits on the screen.
    int lines = 0;
    int client_width = 0;
    bool icon = false;
    int main_height = 0;
    int icon_height = 0;
    bool check_shown = false;
    bool check_state = false;
    std::wstring check_caption;
    // The buttons are freed with the box: keep what they showed.
    std::wstring default_caption, cancel_caption;
    // Both stay false, and the two captions empty, when the box has no default or no cancel
    // button.
    bool default_flag = false, cancel_flag = false;
};

// Shows the box; while it is up, records it and runs act on it.
int run(Seen& seen, const std::wstring& message, unsigned flags, const wchar_t* extra, const wchar_t* captions,
        std::function<void(Tdlg_message*)> act, bool* check = nullptr)
{
    ui_test::ensure_application();
    // The answer is set up before the box is shown, because show_message_dialog returns only once
    // the box has closed. That also keeps the reference to seen valid for as long as the lambda
    // may run.
    ui_test::answer_modal([&seen, act](TCustomForm* form) {
        auto* box = dynamic_cast<Tdlg_message*>(form);
        // A failed ASSERT leaves only this lambda, not run(), so act is not called on a form of
        // another type.
        ASSERT_NE(box, nullptr);
        for (TButton* b : box->buttons) {
            seen.captions.push_back(b->Caption());
            seen.bounds.push_back(b->BoundsRect());
        }
        // Everything is read before act, since act is what closes the box and its controls go with
        // it.
        seen.lines = static_cast<int>(box->text_lines.size());
        seen.client_width = box->ClientWidth();
        seen.icon = box->pnl_icon->Visible();
        seen.main_height = box->pnl_main->Height();
        seen.icon_height = box->pnl_icon->Height();
        seen.check_shown = box->checkbox->Visible();
        seen.check_state = box->checkbox->Checked();
        seen.check_caption = box->checkbox->Caption();
        if (box->default_button) {
            seen.default_caption = box->default_button->Caption();
            seen.default_flag = box->default_button->Default();
        }
        if (box->cancel_button) {
            seen.cancel_caption = box->cancel_button->Caption();
            seen.cancel_flag = box->cancel_button->Cancel();
        }
        // act has to close the box, by a button or by Close(), or the modal call below does not
        // come back.
        act(box);
    });
    return show_message_dialog(message, L"Title", flags, extra, captions, check);
}

// Makes an act that clicks the button at index. The index is captured by value because the
// returned function outlives this call, and at() throws for a button the box does not have.
std::function<void(Tdlg_message*)> press(int index)
{
    return [index](Tdlg_message* box) { box->buttons.at(static_cast<std::size_t>(index))->Click(); };
}

// Ends the box without choosing a button, which is how the tests reach the result of the close
// box.
void close_box(Tdlg_message* box) { box->Close(); }

// Each row fixes the buttons shown and the number returned. OK and Yes give 6. No gives 7, and so
// does Cancel beside OK, while closing Yes/No/Cancel gives 2. Extra buttons count down from -1 in
// their own order: with "One|Two" after OK, index 2 is the second extra and returns -2.
TEST(MessageDialog, ButtonSetsAndResults)
{
    struct Row {
        const char* name;
        unsigned flags;
        const wchar_t* extra;
        // Replacements go by position, split at the bar. In "|Maybe" the empty first item keeps
        // Tak, the second turns Nie into Maybe, and the third button, having no item, keeps
        // Anuluj.
        const wchar_t* captions;
        std::vector<std::wstring> shown;
        int pressed; // -1: the close box
        int result;
    } rows[] = {
        {"OK", 0, nullptr, nullptr, {L"OK"}, 0, 6},
        {"OK closed", 0, nullptr, nullptr, {L"OK"}, -1, 6},
        {"OK of OK/Cancel", 1, nullptr, nullptr, {L"OK", L"Anuluj"}, 0, 6},
        {"Cancel of OK/Cancel", 1, nullptr, nullptr, {L"OK", L"Anuluj"}, 1, 7},
        {"OK/Cancel closed", 1, nullptr, nullptr, {L"OK", L"Anuluj"}, -1, 7},
        {"Yes/No/Cancel with a replaced caption", 3, nullptr, L"|Maybe", {L"Tak", L"Maybe", L"Anuluj"}, 1, 7},
        {"Yes/No/Cancel closed", 3, nullptr, L"|Maybe", {L"Tak", L"Maybe", L"Anuluj"}, -1, 2},
        {"Yes of Yes/No", 4, nullptr, nullptr, {L"Tak", L"Nie"}, 0, 6},
        {"extra buttons", 0, L"One|Two", nullptr, {L"OK", L"One", L"Two"}, 2, -2},
        {"empty extra items make buttons", 0, L"|", nullptr, {L"OK", L"", L""}, 1, -1},
        {"a type without a set has only its extras", 2, L"Go", nullptr, {L"Go"}, 0, -1},
        {"a type without a set closed", 5, nullptr, nullptr, {}, -1, 0},
    };
    for (const Row& r : rows) {
        Seen seen;
        // A negative index selects the close box. With a single OK it still answers 6, and with no
        // buttons at all the result is 0.
        const int result = run(seen, L"Question?", r.flags, r.extra, r.captions,
                               r.pressed < 0 ? std::function<void(Tdlg_message*)>(close_box) : press(r.pressed));
        EXPECT_EQ(seen.captions, r.shown) << r.name;
        EXPECT_EQ(result, r.result) << r.name;
    }
}

// Stands in for an installed translation. One text holds the captions of a whole button set, split
// at the bar; the Yes/No text has one caption on purpose, for the row with a shorter translation.
const wchar_t* english(const char* key)
{
    // Static, so the character pointers handed out below stay valid after the function returns.
    static const std::map<std::string, std::wstring> texts = {
        {"warning.ok", L"Okay"},
        {"warning.ok_cancel", L"Okay|Cancel"},
        {"warning.yes_no_cancel", L"Yes|No|Cancel"},
        {"warning.yes_no", L"Yes"},
    };
    auto it = texts.find(key);
    // A key that is not in the table gives "?", which would show up as a wrong caption in the
    // comparison.
    return it == texts.end() ? L"?" : it->second.c_str();
}

TEST(MessageDialog, StandardCaptionsComeFromTheInstalledTranslation)
{
    // The callback is shared by the whole library, so it has to be taken out again at the end, or
    // later tests would see these captions instead of the built-in ones.
    set_localization_callback(english);
    struct Row {
        const char* name;
        unsigned flags;
        const wchar_t* captions;
        std::vector<std::wstring> shown;
    } rows[] = {
        {"OK", 0, nullptr, {L"Okay"}},
        {"OK/Cancel", 1, nullptr, {L"Okay", L"Cancel"}},
        {"Yes/No/Cancel", 3, nullptr, {L"Yes", L"No", L"Cancel"}},
        {"a caller's caption still wins", 3, L"|Maybe", {L"Yes", L"Maybe", L"Cancel"}},
        {"a shorter translation leaves the button empty", 4, nullptr, {L"Yes", L""}},
    };
    for (const Row& r : rows) {
        Seen seen;
        // The box is closed rather than answered, since only the captions matter here and run()
        // has read them before this point.
        run(seen, L"Question?", r.flags, nullptr, r.captions, [](Tdlg_message* box) {
            ui_test::save_png(box, "message_box_translated.png");
            box->Close();
        });
        EXPECT_EQ(seen.captions, r.shown) << r.name;
    }
    set_localization_callback(nullptr);
}

TEST(MessageDialog, PrefixesChooseCancelAndDefaultAndAreNotShown)
{
    Seen seen;
    // Flag 1 already brings OK and Anuluj, so the marks have to take the default and cancel roles
    // away from standard buttons. "#Stop" is the second extra, hence -2 on closing instead of the
    // 7 that Anuluj would give.
    const int result = run(seen, L"Go on?", 1, L"$Go|#Stop|~Admin", nullptr, close_box);
    EXPECT_EQ(seen.captions, (std::vector<std::wstring>{L"OK", L"Anuluj", L"Go", L"Stop", L"Admin"}));
    ASSERT_EQ(seen.captions.size(), 5u);
    EXPECT_EQ(result, -2) << "the close box answers with the cancel button";
    EXPECT_TRUE(seen.cancel_flag);
    EXPECT_EQ(seen.cancel_caption, L"Stop");
    EXPECT_TRUE(seen.default_flag);
    EXPECT_EQ(seen.default_caption, L"Go");
}

TEST(MessageDialog, DefaultButtonHasTheFocusWhenShown)
{
    struct Row {
        const wchar_t* extra;
        std::wstring focused;
    };
    // The mark moves between the two extras while the flags stay the same, so the focus must
    // follow the default button and not a fixed position.
    const Row rows[] = {{L"Go|$Stop", L"Stop"}, {L"$Go|Stop", L"Go"}};
    for (const Row& r : rows) {
        Seen seen;
        std::wstring focused;
        run(seen, L"Go on?", 1, r.extra, nullptr, [&focused](Tdlg_message* box) {
            // Lets the pending activation and focus events arrive; before them no button need have
            // the focus yet.
            ui_test::process_events();
            // Captions are joined rather than the first one taken, so two buttons claiming the
            // focus would give "GoStop" and fail.
            for (TButton* b : box->buttons)
                if (b->Focused())
                    focused += b->Caption();
            box->Close();
        });
        EXPECT_EQ(focused, r.focused) << std::string(r.extra, r.extra + std::wcslen(r.extra));
    }
}

TEST(MessageDialog, ButtonRows)
{
    Seen four;
    // Flag 3 gives three standard buttons, so one extra makes four and two extras make five.
    run(four, L"x", 3, L"Four", nullptr, press(0));
    ASSERT_EQ(four.bounds.size(), 4u);
    EXPECT_EQ(four.bounds[0].Top, four.bounds[1].Top);
    EXPECT_EQ(four.bounds[2].Top, four.bounds[0].Top + 33) << "four buttons stand in two rows of two";
    // The step from one button to the next in a row; the rows themselves are 33 apart.
    EXPECT_EQ(four.bounds[1].Left - four.bounds[0].Left, 108);
    EXPECT_EQ(four.bounds[2].Left, four.bounds[0].Left);

    Seen five;
    run(five, L"x", 3, L"Four|Five", nullptr, press(0));
    ASSERT_EQ(five.bounds.size(), 5u);
    EXPECT_EQ(five.bounds[2].Top, five.bounds[0].Top) << "a row of three";
    EXPECT_EQ(five.bounds[3].Top, five.bounds[0].Top + 33);
    // A row of two is one step shorter than a row of three, and half of 108 is 54.
    EXPECT_EQ(five.bounds[3].Left - five.bounds[0].Left, 54) << "the short row is centred";
    EXPECT_EQ(five.bounds[4].Left - five.bounds[3].Left, 108);

    Seen wide;
    run(wide, L"x", 0, L"A very long caption for a button indeed", nullptr, press(0));
    ASSERT_EQ(wide.bounds.size(), 2u);
    // A step of 108 with the gap of 8 checked below leaves 100 for an ordinary button, so this one
    // has grown to fit its caption.
    EXPECT_GT(wide.bounds[1].Width(), 100);
    EXPECT_GE(wide.bounds[1].Left, wide.bounds[0].Right + 8) << "a wide button pushes its neighbour";
}

TEST(MessageDialog, TextLinesAndWidths)
{
    // Line feeds are dropped only at the end. "first\n\nthird\n\n\n" keeps its blank middle line
    // and so counts three, while a message of nothing but line feeds has no lines left.
    struct Row {
        const char* name;
        std::wstring message;
        int lines;
    } rows[] = {
        {"two lines", L"first\nsecond", 2},
        {"trailing line feeds dropped", L"first\n\nthird\n\n\n", 3},
        {"only line feeds", L"\n\n", 0},
        {"empty", L"", 0},
    };
    for (const Row& r : rows) {
        Seen seen;
        run(seen, r.message, 0, nullptr, nullptr, press(0));
        EXPECT_EQ(seen.lines, r.lines) << r.name;
    }

    Seen long_line;
    run(long_line, std::wstring(400, L'w'), 0, nullptr, nullptr, press(0));
    // The width is capped by the smaller of 520 and half the desktop: a desktop 1920 wide gives
    // 520, one 1000 wide gives 500.
    EXPECT_EQ(long_line.client_width, std::min(520, Screen->DesktopWidth() / 2));

    Seen short_line;
    run(short_line, L"Hi", 0, nullptr, nullptr, press(0));
    // Shows that the same message needs less than 400 by itself, so the 400 below comes from the
    // check box alone.
    EXPECT_LT(short_line.client_width, 400);
    bool check = false;
    Seen checked;
    // Passing a pointer is what adds the check box, even when the value it points to is false.
    run(checked, L"Hi", 0, nullptr, nullptr, press(0), &check);
    EXPECT_EQ(checked.client_width, 400) << "the check box needs room";
}

TEST(MessageDialog, IconPanelAndShortText)
{
    Seen with_icon;
    // 0x30 brings an icon and 0x50, further down, does not; both boxes still have a first button
    // for press(0).
    run(with_icon, L"Careful", 0x30, nullptr, nullptr, press(0));
    EXPECT_TRUE(with_icon.icon);
    EXPECT_EQ(with_icon.main_height, with_icon.icon_height) << "one short line takes the icon panel's height";
    Seen without;
    run(without, L"Plain", 0x50, nullptr, nullptr, press(0));
    EXPECT_FALSE(without.icon);
}

TEST(MessageDialog, CheckBoxStateGoesBackToTheCaller)
{
    // Starts ticked and is unticked in the box, so neither the reading nor the writing back can
    // pass by keeping a default of false.
    bool check = true;
    Seen seen;
    run(seen, L"Again?", 4, nullptr, nullptr,
        [](Tdlg_message* box) {
            box->checkbox->SetChecked(false);
            box->Close();
        },
        &check);
    EXPECT_TRUE(seen.check_shown);
    EXPECT_TRUE(seen.check_state) << "starts in the given state";
    EXPECT_FALSE(check) << "written back whichever way the box closed";
    // The label follows the kind of box: a Yes/No question offers to remember the choice, while
    // the plain OK note below offers not to show the message again.
    EXPECT_EQ(seen.check_caption, L"Zapamiętaj mój wybór");

    Seen ok;
    check = false;
    run(ok, L"Note", 0, nullptr, nullptr, press(0), &check);
    EXPECT_EQ(ok.check_caption, L"Nie pokazuj więcej tego komunikatu");
}

// The check box's label reaches under the first of three buttons: the
// button lies above it, shows whole, and takes the click.
TEST(MessageDialog, TheCheckBoxLiesUnderTheButtons)
{
    // Its value is not examined; the address is passed so that the box shows the check box at all.
    bool check = false;
    Seen seen;
    QImage picture;
    TRect first;
    const int result = run(seen, L"Replace the file?", 3, nullptr, nullptr,
        [&](Tdlg_message* box) {
            ui_test::process_events();
            // Bounds and picture are taken after the events, once the layout and painting have
            // settled. Both are relative to pnl_btns, so they can be used together below.
            first = box->buttons[0]->BoundsRect();
            picture = ui_test::grab(box->pnl_btns);
            // What the pointer meets in the middle of the first button.
            QWidget* hit = box->pnl_btns->Handle()->childAt((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
            // childAt returns the innermost widget, which may lie inside a control, so this climbs
            // to the direct child of the panel before comparing.
            while (hit && hit->parentWidget() != box->pnl_btns->Handle())
                hit = hit->parentWidget();
            // If something else lies on top, the second button is pressed instead. The box still
            // closes, and the result 7 fails the check for 6 rather than leaving the test waiting.
            if (hit == box->buttons[0]->Handle())
                ui_test::click(box->buttons[0], (first.Right - first.Left) / 2, (first.Bottom - first.Top) / 2);
            else
                box->buttons[1]->Click();
        },
        &check);
    EXPECT_EQ(result, 6) << "the first button, Yes";
    // Without an overlap the hit test and the picture would pass whatever the stacking order, so
    // the test insists on it.
    ASSERT_LT(first.Left, 9 + 200) << "the case where the two overlap";
    // The button's face, not the check box's ground, at its left edge.
    const QImage alone = picture.copy(first.Left, first.Top, first.Right - first.Left, first.Bottom - first.Top);
    int edge = 0;
    // Compares the button's leftmost column with the panel two pixels further left, ignoring alpha
    // and two rows at each end. For a button 25 high that is 21 rows, of which at least 13 must
    // differ.
    for (int y = 2; y < alone.height() - 2; ++y)
        edge += (alone.pixel(0, y) & 0xFFFFFF) != (picture.pixel(first.Left - 2, y + first.Top) & 0xFFFFFF);
    EXPECT_GT(edge, alone.height() / 2) << "the button's left border is drawn";
}

TEST(MessageDialog, AccessibleObjectReadsTheMessage)
{
    // The log is shared between tests, so events of earlier boxes must go before the four expected
    // here are counted.
    clear_win_event_log();
    std::wstring name;
    LONG role = 0;
    // Starts at 1 so that the 0 expected below can only come from the answer to the message.
    LRESULT other = 1;
    std::vector<DWORD> events;
    Seen seen;
    run(seen, L"Line one\nLine two", 0, nullptr, nullptr, [&](Tdlg_message* box) {
        IAccessible* object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(box->Handle(), OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        ASSERT_NE(object, nullptr);
        VARIANT self;
        // Names the object itself rather than one of its children in the calls that follow.
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        EXPECT_EQ(object->get_accName(self, &text), S_OK);
        // The length is taken from the BSTR, and a null one becomes an empty string. The caller
        // owns the text, so it is freed right after the copy.
        name = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
        SysFreeString(text);
        VARIANT answer;
        EXPECT_EQ(object->get_accRole(self, &answer), S_OK);
        role = answer.lVal;
        EXPECT_EQ(object->get_accState(self, &answer), S_OK) << "the window's own state, from the standard object";
        // Asks for object id 1 instead of OBJID_CLIENT; the box answers 0, meaning it offers no
        // object for it.
        other = box->Perform(WM_GETOBJECT, 0, 1);
        for (const WinEvent& e : win_event_log())
            events.push_back(e.event);
        // Gives back the reference obtained above while the window still exists. The events were
        // copied first, so what the closing click raises is not counted.
        object->Release();
        box->buttons[0]->Click();
    });
    EXPECT_EQ(name, L"Line one\nLine two");
    EXPECT_EQ(role, ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(other, 0);
    // Selection then focus at the activation, and again when the object is
    // first made, which the bridge does as soon as it hears the first event.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.front(), DWORD(EVENT_OBJECT_SELECTION));
    EXPECT_EQ(events.back(), DWORD(EVENT_OBJECT_FOCUS));
    EXPECT_EQ(std::count(events.begin(), events.end(), DWORD(EVENT_OBJECT_FOCUS)), 2);
}

// A screen reader on the desktop reads the box through Qt's accessibility:
// a window named by its message, and the buttons in it with their captions
// and their press action.
TEST(MessageDialog, AScreenReaderReadsTheMessageAndTheButtons)
{
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    std::vector<std::string> buttons;
    Seen seen;
    run(seen, L"Save the report?", 3, nullptr, nullptr, [&](Tdlg_message* box) {
        // Qt owns this interface and those of the children, so none of them is deleted here.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(box->Handle());
        ASSERT_NE(window, nullptr);
        name = window->text(QAccessible::Name);
        role = window->role();
        std::vector<QAccessibleInterface*> pending{window};
        while (!pending.empty()) {
            QAccessibleInterface* item = pending.back();
            pending.pop_back();
            // Children go on the stack last to first, so they come off in their own order. The
            // expected list relies on this to find Tak, Nie and Anuluj in sequence.
            for (int i = item->childCount() - 1; i >= 0; --i)
                if (QAccessibleInterface* child = item->child(i))
                    pending.push_back(child);
            // Hidden buttons are passed over, as a reader would not announce them.
            if (item->role() == QAccessible::Button && item->state().invisible == false) {
                QAccessibleActionInterface* actions = item->actionInterface();
                // A button without any action gets an empty name, which gives "Tak / " and fails
                // the comparison instead of crashing.
                const QString action = actions && !actions->actionNames().isEmpty() ? actions->actionNames().first()
                                                                                     : QString();
                buttons.push_back(item->text(QAccessible::Name).toStdString() + " / " + action.toStdString());
            }
        }
        box->buttons[0]->Click();
    });
    EXPECT_EQ(name, QString("Save the report?"));
    EXPECT_EQ(role, QAccessible::Window);
    const std::string press = QAccessibleActionInterface::pressAction().toStdString();
    EXPECT_EQ(buttons, (std::vector<std::string>{"Tak / " + press, "Nie / " + press, "Anuluj / " + press}));
}

} // namespace
