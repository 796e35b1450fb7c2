// The standard controls driven as a person drives them: typing, choosing,
// Esc, Enter and Tab; and which changes made by code fire events.
#include "platform/vcl/actions.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/syscolors.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ui_test;

using StdControls = FormTest;

// Typed characters pass through OnKeyPress before they reach the text. The handler takes the key
// by reference: 0 drops it, another value replaces it. So "axbc" becomes "aBc", with three change
// events for four presses.
TEST_F(StdControls, EditTakesTypingThroughItsKeyHandlers)
{
    auto* edit = add<TEdit>(10, 10, 120, 22);
    edit->OnChange = record("change");
    std::wstring pressed;
    edit->OnKeyPress = [&](TObject*, wchar_t& key) {
        pressed += key;
        if (key == L'x')
            key = 0; // dropped
        else if (key == L'b')
            key = L'B'; // changed
    };
    form->Show();
    edit->SetFocus();
    type("axbc");
    EXPECT_EQ(edit->Text(), L"aBc");
    EXPECT_EQ(pressed, L"axbc");
    EXPECT_EQ(events.size(), 3u) << "one change per character that went in";
    EXPECT_TRUE(edit->Modified());

    // Ctrl+Backspace arrives as the DEL character; a handler may drop it.
    pressed.clear();
    // Assigning the handler again replaces the first one, so x and b are no longer special from
    // here on.
    edit->OnKeyPress = [&](TObject*, wchar_t& key) {
        pressed += key;
        if (key == 127)
            key = 0;
    };
    key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(pressed, std::wstring(1, wchar_t(127)));
    EXPECT_EQ(edit->Text(), L"aBc");
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), L"aB") << "plain Backspace still deletes";

    // Keys a handler swallows on the key-down never reach the edit.
    edit->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_HOME)
            key = 0;
    };
    // The caret has to stay at the end: had Home gone through, the z would be inserted in front
    // and give "zaB".
    key(Qt::Key_Home);
    type("z");
    EXPECT_EQ(edit->Text(), L"aBz");
}

TEST_F(StdControls, EditTextAndSelectionByCodeAndMessages)
{
    auto* edit = add<TEdit>(10, 10, 120, 22);
    edit->OnChange = record("change");
    form->Show();
    edit->SetText(L"Beton C20");
    EXPECT_EQ(events, (std::vector<std::string>{"change"})) << "setting Text fires OnChange";
    EXPECT_FALSE(edit->Modified());
    edit->SetText(L"Beton C20");
    EXPECT_EQ(events.size(), 1u) << "the same text changes nothing";

    // The end position is exclusive: 2 to 5 covers the characters at 2, 3 and 4 of "Beton C20",
    // which are "ton".
    edit->Perform(EM_SETSEL, 2, 5);
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_EQ(edit->SelText(), L"ton");
    // An end of -1 stands for the end of the text, so all 9 characters are selected.
    edit->Perform(EM_SETSEL, 0, -1);
    EXPECT_EQ(edit->SelLength(), 9);

    // MAKELONG puts the left margin in the low word and the right margin in the high word;
    // EM_GETRECT then has to report the client area narrowed by 3 and 18.
    edit->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 18));
    RECT r{};
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    TRect client = edit->ClientRect();
    EXPECT_EQ(r.left, client.Left + 3);
    EXPECT_EQ(r.right, client.Right - 18);

    edit->SetFocus();
    // End drops the selection made above; without it the typed character would replace the whole
    // text instead of following it.
    key(Qt::Key_End);
    type("!");
    // Typed text lives in the native window, so it has to be carried over when that window is
    // destroyed and built again.
    edit->RecreateWnd();
    EXPECT_EQ(edit->Text(), L"Beton C20!") << "a new window keeps the typed text";

    edit->SetText(L"");
    // The limit cuts off typing after three characters; the text is emptied first so that the
    // count starts at zero.
    edit->SetMaxLength(3);
    edit->SetFocus();
    type("12345");
    EXPECT_EQ(edit->Text(), L"123");
}

// A dialog fills its edits before it is shown: the change handler must read
// the text that was set, not the one before it.
TEST_F(StdControls, TextSetBeforeTheWindowExistsIsTheTextTheChangeHandlerReads)
{
    auto* edit = add<TEdit>(10, 10, 120, 22);
    auto* memo = add<TMemo>(10, 40, 200, 80);
    std::vector<std::wstring> seen;
    edit->OnChange = [&](TObject*) { seen.push_back(L"edit " + edit->Text()); };
    memo->OnChange = [&](TObject*) { seen.push_back(L"memo " + memo->Text()); };
    // These checks guard the premise of the test: before Show neither control has a window, so the
    // text has to come from the control itself.
    ASSERT_FALSE(edit->HandleAllocated());
    ASSERT_FALSE(memo->HandleAllocated());
    edit->SetText(L"W");
    memo->SetText(L"Wall");
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"edit W", L"memo Wall"}));
    // Creating the windows must hand the stored text on to them and not start them empty.
    form->Show();
    EXPECT_EQ(edit->Text(), L"W");
    EXPECT_EQ(memo->Text(), L"Wall");
}

TEST_F(StdControls, TabMovesOnArrowsStayEnterAndEscReachTheButtons)
{
    auto* first = add<TEdit>(10, 10, 120, 22);
    auto* second = add<TEdit>(10, 40, 120, 22);
    auto* ok = add<TButton>(10, 80, 75, 25);
    auto* cancel = add<TButton>(100, 80, 75, 25);
    // The default button answers Enter and the cancel button answers Esc while the focus is
    // elsewhere, here in an edit.
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->OnClick = record("ok");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->OnClick = record("cancel");
    form->Show();
    first->SetFocus();
    first->SetText(L"abc");
    // End puts the caret at 3 and Left moves it to 2, which is what SelStart reports when nothing
    // is selected.
    key(Qt::Key_End);
    key(Qt::Key_Left);
    EXPECT_TRUE(first->Focused()) << "arrows move the caret, not the focus";
    EXPECT_EQ(first->SelStart(), 2);
    key(Qt::Key_Tab);
    EXPECT_TRUE(second->Focused());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(first->Focused());

    // The click runs the handler and also stores the button's modal result on the form, even
    // though the form was opened with Show and not ShowModal.
    key(Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(form->ModalResult(), mrOk);
    key(Qt::Key_Escape);
    EXPECT_EQ(events, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_EQ(form->ModalResult(), mrCancel);

    // A focused button takes Enter itself.
    cancel->SetFocus();
    // The focus outranks the default setting: Enter now clicks cancel although ok is still the
    // default button. That is the third event, and Space adds the fourth.
    key(Qt::Key_Return);
    EXPECT_EQ(events.back(), "cancel");
    key(Qt::Key_Space);
    EXPECT_EQ(events.size(), 4u) << "Space clicks the focused button";
}

TEST_F(StdControls, MemoBreaksLinesOnlyWhenItWantsReturns)
{
    auto* memo = add<TMemo>(10, 10, 200, 80);
    auto* ok = add<TButton>(10, 100, 75, 25);
    ok->SetDefault(true);
    ok->OnClick = record("ok");
    form->Show();
    memo->SetFocus();
    type("ab");
    key(Qt::Key_Return);
    type("c");
    // A break is stored as carriage return plus line feed, whichever single key produced it.
    EXPECT_EQ(memo->Text(), L"ab\r\nc");
    EXPECT_TRUE(events.empty());
    // Fatal on failure, because the next line reads index 1 and needs a second line to exist.
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Get(1), L"c");

    memo->SetWantReturns(false);
    key(Qt::Key_Return);
    EXPECT_EQ(memo->Text(), L"ab\r\nc");
    EXPECT_EQ(events, (std::vector<std::string>{"ok"})) << "Enter goes to the default button";

    // Lines is a view of the memo's text: adding a line or replacing one by index shows up in Text
    // at once, joined with line breaks.
    memo->Lines()->Add(L"d");
    memo->Lines()->Put(0, L"first");
    EXPECT_EQ(memo->Text(), L"first\r\nc\r\nd");
    memo->SetText(L"x\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 1) << "a last line break starts no line";
}

// A handler may throw out of a click. The exception has to end in a message box and must not
// travel through Qt's event delivery, which is not built to be unwound by exceptions.
TEST_F(StdControls, AnExceptionFromAClickedButtonIsShownAndTheButtonGoesOn)
{
    auto* button = add<TButton>(10, 10, 100, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        ++clicks;
        throw Exception(L"Nothing to save");
    };
    form->Show();
    process_events();
    // The click is sent to the inner widget at that point, not to the button's outer handle, since
    // that child is what receives real mouse events.
    QWidget* native = button->Handle()->childAt(10, 10);
    ASSERT_NE(native, nullptr);
    // The second round proves that the first exception left the button neither stuck in its
    // pressed state nor deaf to clicks.
    for (int round = 0; round < 2; ++round) {
        std::wstring shown;
        // The answer is arranged before the click, because the box is modal and would otherwise
        // wait for a person.
        answer_message_box(&shown);
        // A click is a press followed by a release. Qt reports the buttons still held after the
        // event, hence the left button for the press and none for the release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(5, 5), QPointF(native->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            EXPECT_NO_THROW(QApplication::sendEvent(native, &e));
        }
        process_events();
        // The shown text ends with a full stop that the thrown message does not have.
        EXPECT_EQ(shown, L"Nothing to save.") << "round " << round;
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(StdControls, CheckBoxAndRadioButtonClicksAndCodeChanges)
{
    auto* check = add<TCheckBox>(10, 10, 120, 20);
    check->OnClick = record("check");
    form->Show();
    // The first assignment changes the state and fires OnClick; repeating it with the same value
    // changes nothing and stays silent.
    check->SetChecked(true);
    EXPECT_EQ(events, (std::vector<std::string>{"check"})) << "setting Checked fires OnClick";
    check->SetChecked(true);
    EXPECT_EQ(events.size(), 1u);
    click(check, 5, 8);
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(events.size(), 2u) << "one click, one OnClick";
    check->SetFocus();
    key(Qt::Key_Space);
    EXPECT_TRUE(check->Checked());
    // Space left the box checked, so this message really changes the state, and the event count
    // still stays at 3.
    check->Perform(BM_SETCHECK, cbUnchecked, 0);
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(events.size(), 3u) << "the Win32 message sets the state silently";
    // With the third state allowed, a click on a checked box goes to grayed instead of unchecked.
    check->SetAllowGrayed(true);
    check->SetChecked(true);
    click(check, 5, 8);
    EXPECT_EQ(check->State(), cbGrayed);

    events.clear();
    auto* all = add<TRadioButton>(10, 40, 100, 20);
    auto* some = add<TRadioButton>(10, 60, 100, 20);
    all->OnClick = record("all");
    some->OnClick = record("some");
    all->SetChecked(true);
    click(some, 5, 8);
    EXPECT_TRUE(some->Checked());
    EXPECT_FALSE(all->Checked()) << "checking one clears its siblings";
    click(some, 5, 8);
    EXPECT_TRUE(some->Checked());
    // Two events in all: clearing the first button as a sibling fires nothing, and neither does
    // clicking one that is already checked.
    EXPECT_EQ(events, (std::vector<std::string>{"all", "some"}));
}

TEST_F(StdControls, ComboItemIndexByCodeFiresNothingChoosingDoes)
{
    auto* combo = add<TComboBox>(10, 10, 150, 23);
    combo->SetStyle(csDropDownList);
    // An object attached to an item; the test compares its address to see that the right pointer
    // comes back with the right item.
    TObject tag;
    combo->Items()->Add(L"Continuous");
    combo->Items()->AddObject(L"Discreet", &tag);
    combo->Items()->Add(L"List");
    combo->OnChange = record("change");
    combo->OnClick = record("click");
    form->Show();
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), L"List");
    EXPECT_TRUE(events.empty()) << "setting ItemIndex fires nothing";
    EXPECT_EQ(combo->Perform(CB_GETCURSEL, 0, 0), 2);

    combo->SetFocus();
    // The index was set to 2 by code, so Up chooses item 1, the one that carries the object.
    key(Qt::Key_Up);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Items()->Objects(combo->ItemIndex()), &tag);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "change"})) << "a choice clicks, then changes";

    // OnChange is still assigned here, yet it stays quiet for a choice once OnSelect has a
    // handler.
    combo->OnSelect = record("select");
    events.clear();
    key(Qt::Key_Down);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "select"})) << "with OnSelect the choice only selects";

    auto* edit = add<TComboBox>(10, 50, 150, 23);
    edit->Items()->Add(L"m");
    edit->OnChange = record("typed");
    edit->SetFocus();
    events.clear();
    // This combo keeps its default style, so it can be typed into: the text need not match an
    // item, and two characters give two change events.
    type("m2");
    EXPECT_EQ(edit->Text(), L"m2");
    EXPECT_EQ(events.size(), 2u);
    // Index -1 addresses the selection field and not a list item. A field height of 17 goes with a
    // control height of 23.
    edit->Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 17);
    EXPECT_EQ(edit->Height(), 23);
    edit->Perform(CB_SETDROPPEDWIDTH, 250, 0);
    EXPECT_EQ(edit->Perform(CB_GETDROPPEDWIDTH, 0, 0), 250);
}

// A modal form opened by a shortcut from an edit hands the activation back
// to the form and the focus to the edit when it closes, as Windows does:
// neither an exit nor a new enter (which would select the text, so that
// the next key replaced it). The edit exits once another control takes
// the focus.
TEST_F(StdControls, AModalFormGivesTheFocusBackWithoutLeavingTheEdit)
{
    auto* edit = add<TEdit>(10, 10, 150, 23);
    auto* other = add<TEdit>(10, 50, 150, 23);
    edit->OnEnter = record("enter");
    edit->OnExit = record("exit");
    other->OnEnter = record("enter other");
    auto* list = new TActionList(form);
    auto* ask = new TAction(form);
    // The action belongs to a list owned by the form, which lets its shortcut work while the edit
    // has the focus.
    ask->SetActionList(list);
    ask->SetShortCut(scCtrl | 'M');
    ask->OnExecute = [](TObject*) {
        TForm question(nullptr);
        question.SetCaption(L"Question");
        auto* answer = new TEdit(&question);
        answer->SetParent(&question);
        question.SetActiveControl(answer);
        // The answer has to be set up first, because ShowModal does not return until the form gets
        // a modal result.
        ui_test::answer_modal([](TCustomForm* f) { f->SetModalResult(mrOk); });
        question.ShowModal();
    };
    form->Show();
    edit->SetFocus();
    process_events();
    type("ab");
    // Typing and the first focus have left their events; clearing them means that anything
    // recorded later comes from the modal round trip.
    events.clear();

    key(Qt::Key_M, Qt::ControlModifier);
    process_events();
    EXPECT_EQ(QApplication::activeWindow(), form->Handle());
    EXPECT_TRUE(edit->Focused());
    // The message is built just when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(events.empty()) << events.front();
    // Had the text been selected again on return, this key would have replaced it and left "c"
    // instead of "abc".
    type("c");
    EXPECT_EQ(edit->Text(), L"abc");

    key(Qt::Key_Tab);
    process_events();
    EXPECT_EQ(events, (std::vector<std::string>{"exit", "enter other"}));
}

TEST_F(StdControls, AnOpenComboListKeepsTheFocusInTheComboUntilItGoesElsewhere)
{
    auto* combo = add<TComboBox>(10, 10, 150, 23);
    combo->SetStyle(csDropDownList);
    for (const wchar_t* item : {L"m", L"cm", L"mm"})
        combo->Items()->Add(item);
    auto* edit = add<TEdit>(10, 50, 150, 23);
    combo->OnEnter = record("enter");
    combo->OnExit = record("exit");
    form->Show();
    combo->SetFocus();
    process_events();
    // Opening a list and moving the focus may finish through queued events, so these are processed
    // after each key before anything is checked.
    auto press = [](int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        key(qtKey, modifiers);
        process_events();
    };

    // Opening and closing the list, by code, keys or a choice, is no exit.
    combo->SetDroppedDown(true);
    process_events();
    ASSERT_TRUE(combo->DroppedDown());
    press(Qt::Key_F4);
    EXPECT_FALSE(combo->DroppedDown());
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->DroppedDown());
    // End moves to the last item and Return takes it, which closes the list with "mm" chosen.
    press(Qt::Key_End);
    press(Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), L"mm");
    EXPECT_TRUE(combo->Focused());
    // A single enter for the whole sequence: the popup taking over the keyboard must not count as
    // leaving the combo.
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
    press(Qt::Key_Tab);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));

    // When the focus goes on from the open list, the combo leaves once.
    combo->SetFocus();
    press(Qt::Key_F4);
    ASSERT_TRUE(combo->DroppedDown());
    events.clear();
    // The focus moves straight from the open list to the edit. Closing the list and losing the
    // focus both happen here, but they must add up to one exit.
    edit->SetFocus();
    process_events();
    EXPECT_EQ(events, (std::vector<std::string>{"exit"}));
    EXPECT_FALSE(combo->DroppedDown()) << "leaving closes the list";
    EXPECT_TRUE(edit->Focused());
}

TEST_F(StdControls, OwnerDrawnComboDrawsItsCurrentItemThroughOnDrawItem)
{
    auto* combo = add<TComboBox>(10, 10, 150, 24);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(20);
    combo->Items()->Add(L"Current");
    combo->Items()->Add(L"Isometric");
    std::vector<std::string> drawn;
    // The handler records the index and whether the edit field is being drawn, then fills the
    // given rectangle with a colour that can be looked for in the image.
    combo->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
        auto* c = static_cast<TComboBox*>(control);
        drawn.push_back(std::to_string(index) + (state.Contains(odComboBoxEdit) ? " edit" : ""));
        c->Canvas()->Brush()->SetColor(clRed);
        c->Canvas()->FillRect(rect);
    };
    form->Show();
    combo->SetItemIndex(1);
    // Grabbing the image makes the combo paint, which is what calls the handler with the current
    // item.
    QImage image = grab(combo);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), "1 edit") << "the closed combo draws its current item as the edit field";
    bool red = false;
    // The middle row is searched until a red pixel turns up, as the frame and the drop-down button
    // do not have to be covered by the owner's drawing.
    for (int x = 0; x < image.width() && !red; ++x)
        red = pixel(image, x, image.height() / 2) == ColorToRGB(clRed);
    EXPECT_TRUE(red) << "what the owner drew shows";
}

// A list box in virtual mode that answers text requests itself.
class VirtualList : public TListBox {
public:
    explicit VirtualList(TComponent* owner) : TListBox(owner) { SetStyle(lbVirtual); }
    int asked = 0;

protected:
    // Answers the two text messages from the item number alone and leaves the rest to TListBox.
    // Without this override a virtual list has no texts to show.
    void WndProc(TMessage& m) override
    {
        if (m.Msg == LB_GETTEXT || m.Msg == LB_GETTEXTLEN) {
            ++asked;
            std::wstring text = L"item " + std::to_wstring(m.WParam);
            // The extra character copied is the terminating zero; the buffer behind LParam must
            // have room for it. The result returned below counts the text without it.
            if (m.Msg == LB_GETTEXT)
                std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(m.LParam));
            m.Result = static_cast<LRESULT>(text.size());
            return;
        }
        TListBox::WndProc(m);
    }
};

TEST_F(StdControls, ListBoxVirtualCountAndSelection)
{
    auto* list = add<VirtualList>(10, 10, 150, 120);
    list->OnClick = record("click");
    form->Show();
    // In virtual mode just the count is set, with no strings added; a text is made when the list
    // asks for it.
    list->Perform(LB_SETCOUNT, 1000, 0);
    process_events();
    EXPECT_EQ(list->Count(), 1000);
    EXPECT_GT(list->asked, 0) << "the list asks for the texts it shows";
    // Length and text requests both raise the counter, so the limit is generous, yet far below
    // what 1000 items would need.
    EXPECT_LT(list->asked, 200) << "and only for those";
    list->SetItemIndex(3);
    EXPECT_TRUE(events.empty()) << "setting ItemIndex fires nothing";
    list->SetFocus();
    // Down moves from 3 to 4 and fires OnClick, as a choice by the user does, unlike the
    // assignment before it.
    key(Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    list->SetTopIndex(500);
    EXPECT_EQ(list->TopIndex(), 500);

    auto* plain = add<TListBox>(170, 10, 120, 120);
    plain->Items()->Add(L"one");
    plain->Items()->Add(L"two");
    wchar_t buffer[16] = {};
    // The message returns the length of "two", 3, and writes the text with its zero into the
    // buffer.
    EXPECT_EQ(plain->Perform(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::wstring(buffer), L"two");
    // The list has two items, so index 5 is out of range and gives LB_ERR rather than a length of
    // 0.
    EXPECT_EQ(plain->Perform(LB_GETTEXTLEN, 5, 0), LB_ERR);
    plain->SetStyle(lbVirtual);
    EXPECT_EQ(plain->Perform(LB_GETTEXTLEN, 0, 0), LB_ERR) << "virtual without a data handler has no texts";
}

TEST_F(StdControls, AFlatListHasTheOnePixelWindowBorder)
{
    auto* raised = add<TListBox>(10, 10, 100, 60);
    auto* flat = add<TListBox>(120, 10, 100, 60);
    flat->SetCtl3D(false);
    form->Show();
    process_events();
    EXPECT_EQ(raised->ClientWidth(), 96) << "the sunken edge takes two pixels a side";
    // One pixel a side leaves 100 - 2 = 98 across and 60 - 2 = 58 down.
    EXPECT_EQ(flat->ClientWidth(), 98);
    EXPECT_EQ(flat->ClientHeight(), 58);
    const QImage image = grab(flat);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    // The points touch all four edges; 99 and 59 are the last column and row of a 100 by 60
    // control.
    for (QPoint p : {QPoint(0, 0), QPoint(50, 0), QPoint(99, 30), QPoint(50, 59), QPoint(0, 30)})
        EXPECT_EQ(pixel(image, p.x(), p.y()), frame) << p.x() << "," << p.y();
    EXPECT_EQ(pixel(image, 1, 30), ColorToRGB(clWindow)) << "the items start inside the one pixel";
}

TEST_F(StdControls, LabelSizesToItsCaption)
{
    auto* label = add<TLabel>(10, 10, 10, 10);
    label->SetCaption(L"Wybierz kolumny");
    int one_line = label->Height();
    EXPECT_GT(label->Width(), 60);
    // Automatic sizing is off while the width is set, so that the label does not return to the
    // width of its caption. Switched on again with wrapping, it keeps the 40 and grows in height.
    label->SetAutoSize(false);
    label->SetWidth(40);
    label->SetWordWrap(true);
    label->SetAutoSize(true);
    EXPECT_EQ(label->Width(), 40);
    EXPECT_GT(label->Height(), one_line) << "a wrapped caption takes more lines";
}

} // namespace
