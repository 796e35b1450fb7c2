// Controls on the offscreen platform: messages, painting, input, forms,
// shortcuts, and a screenshot of a small demo form.
#include "platform/vcl/actions.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "tests/platform/vcl/test_controls.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <gtest/gtest.h>
#include "tests/support/temp_folder.h"
#include <string>
#include <vector>

namespace {

using namespace ui_test;

// Records the messages it sees, and may swallow the background erase.
class Probe : public TCustomControl {
public:
    explicit Probe(TComponent* owner) : TCustomControl(owner) {}
    std::vector<UINT> seen;
    std::vector<TRect> clips;
    bool swallow_erase = false;
    bool swallow_invalidate = false;
    TColor paint_color = clLime;
    // Records each message before deciding its fate, so swallowed ones appear in seen as well. A
    // return without the base call means the default handling never happens.
    void WndProc(TMessage& m) override
    {
        seen.push_back(m.Msg);
        if (m.Msg == CM_INVALIDATE && swallow_invalidate)
            return;
        // A non-zero result tells the sender that the background has been erased, although nothing
        // was drawn.
        if (m.Msg == WM_ERASEBKGND && swallow_erase) {
            m.Result = 1;
            return;
        }
        // The fixed answer lets a test prove that Perform returns the result set here.
        if (m.Msg == WM_USER + 1) {
            m.Result = 42;
            return;
        }
        TCustomControl::WndProc(m);
    }

protected:
    // Fills just the left half, so the right half shows what the erase step left behind. In a
    // control 40 wide, x 0 to 19 gets paint_color and x 20 to 39 keeps the background.
    void Paint() override
    {
        clips.push_back(Canvas()->ClipRect());
        Canvas()->Brush()->SetColor(paint_color);
        Canvas()->FillRect(TRect(0, 0, Width() / 2, Height()));
    }
};

struct Controls : ::testing::Test {
    TForm* form = nullptr;
    // The form is created but not shown, so a test can add and set up its controls first.
    void SetUp() override
    {
        ensure_application();
        form = NewObject<TForm>(nullptr);
        form->SetBorderStyle(bsSingle);
        form->SetClientSize(200, 120);
    }
    // The form has no owner, so it is deleted here, taking the controls it owns along. Running the
    // event loop afterwards clears what is still queued before the next test starts.
    void TearDown() override
    {
        delete form;
        process_events();
    }
    // The form becomes both owner, which frees the control, and parent, which displays it. Callers
    // therefore must not delete the result as a matter of course; the bounds are relative to the
    // form's client area.
    template <class T>
    T* add(int l, int t, int w, int h)
    {
        T* c = new T(form);
        c->SetParent(form);
        c->SetBounds(l, t, w, h);
        return c;
    }
};

TEST_F(Controls, PostedMessageArrivesAfterTheHandlerAndPerformIsSynchronous)
{
    auto* probe = add<Probe>(0, 0, 10, 10);
    form->Show();
    std::vector<std::string> order;
    probe->OnClick = [&](TObject*) {
        // Posting only queues the message, while Perform below goes through WndProc before it
        // returns.
        PostMessageW(probe->Handle(), WM_USER + 2, 0, 0);
        order.push_back("handler");
        EXPECT_EQ(probe->Perform(WM_USER + 1, 0, 0), 42) << "Perform answers at once";
        order.push_back("after perform");
    };
    probe->seen.clear();
    click(probe, 2, 2);
    EXPECT_EQ(std::count(probe->seen.begin(), probe->seen.end(), WM_USER + 2), 0) << "not yet delivered";
    process_events();
    EXPECT_EQ(std::count(probe->seen.begin(), probe->seen.end(), WM_USER + 2), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "after perform"}));
}

TEST_F(Controls, WndProcOverrideSeesMessagesBeforeTheDefaultAndEraseComesBeforePaint)
{
    auto* probe = add<Probe>(10, 10, 40, 20);
    probe->SetColor(clRed);
    form->Show();
    // Cleared after Show, so the order checked below comes from grab alone.
    probe->seen.clear();
    QImage img = grab(probe);
    auto erase = std::find(probe->seen.begin(), probe->seen.end(), WM_ERASEBKGND);
    auto paint = std::find(probe->seen.begin(), probe->seen.end(), WM_PAINT);
    ASSERT_NE(paint, probe->seen.end());
    // This also fails if no erase was seen: find would then return end(), which is not less than
    // paint.
    EXPECT_LT(erase, paint);
    // The probe is 40 wide, so x = 5 lies in the half that Paint fills and x = 30 in the half left
    // to the erase.
    EXPECT_EQ(pixel(img, 5, 5), ColorToRGB(clLime));
    EXPECT_EQ(pixel(img, 30, 5), ColorToRGB(clRed)) << "the default erase fills with Color";

    probe->swallow_erase = true;
    img = grab(probe);
    EXPECT_EQ(pixel(img, 5, 5), ColorToRGB(clLime));
    EXPECT_EQ(img.pixel(30, 5), untouched) << "nothing erases the background of a control that swallows it";
}

TEST_F(Controls, InvalidateGoesThroughAMessageTheControlMaySwallow)
{
    auto* probe = add<Probe>(0, 0, 20, 20);
    form->Show();
    // Lets the first paint after Show finish, so it is not counted as an answer to Invalidate.
    process_events();
    // Counts the paints that follow one Invalidate; seen is cleared on each call so the two
    // results do not mix.
    auto paints = [&] {
        probe->seen.clear();
        probe->Invalidate();
        process_events();
        return std::count(probe->seen.begin(), probe->seen.end(), WM_PAINT);
    };
    EXPECT_EQ(paints(), 1);
    probe->swallow_invalidate = true;
    EXPECT_EQ(paints(), 0);
}

TEST_F(Controls, PaintSeesTheUpdateRectangleAndTheFormIsActivated)
{
    auto* probe = add<Probe>(10, 10, 60, 40);
    bool activated = false;
    form->OnActivate = [&](TObject*) { activated = true; };
    form->Show();
    process_events();
    EXPECT_TRUE(activated);
    // Drops the clip of the initial full paint, leaving only what the partial update causes.
    probe->clips.clear();
    RECT r{5, 6, 15, 20};
    InvalidateRect(probe->Handle(), &r, FALSE);
    process_events();
    ASSERT_FALSE(probe->clips.empty());
    // The rectangle is in the probe's own coordinates: its place at 10,10 on the form does not
    // shift the values.
    EXPECT_EQ(probe->clips.back(), TRect(5, 6, 15, 20));
}

TEST_F(Controls, ClicksDoubleClicksAndWheelNotches)
{
    auto* probe = add<Probe>(0, 0, 50, 50);
    form->Show();
    std::vector<std::string> events;
    probe->OnClick = [&](TObject*) { events.push_back("click"); };
    probe->OnDblClick = [&](TObject*) { events.push_back("dblclick"); };
    probe->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        events.push_back("down " + std::to_string(b) + (s.Contains(ssDouble) ? " double" : "") +
                         (s.Contains(ssShift) ? " shift" : "") + " " + std::to_string(x) + "," + std::to_string(y));
    };
    click(probe, 7, 9, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(events, (std::vector<std::string>{"down 0 shift 7,9", "click"}));
    events.clear();
    double_click(probe, 3, 4);
    // The first press is a normal down and click. The second reports the double-click before its
    // down event, which carries ssDouble, and gives no second click.
    EXPECT_EQ(events, (std::vector<std::string>{"down 0 3,4", "click", "dblclick", "down 0 double 3,4"}));

    std::vector<int> deltas;
    probe->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        deltas.push_back(delta);
        handled = true;
    };
    // The third step reaches -120 and fires; two more leave -80. Adding 240 makes 160, which is
    // one notch with 40 left over, not two.
    for (int i = 0; i < 5; ++i)
        wheel(probe, -40); // a touchpad's small steps
    wheel(probe, 240);
    // -200 gives one notch and keeps -80, which the +240 then meets.
    EXPECT_EQ(deltas, (std::vector<int>{-120, 120})) << "small deltas add up into 120-unit notches";
}

TEST_F(Controls, KeysWithShiftAndCtrlAndTabOrderOfThreeEdits)
{
    auto* a = add<TestEdit>(0, 0, 50, 20);
    auto* b = add<TestEdit>(0, 30, 50, 20);
    auto* c = add<TestEdit>(0, 60, 50, 20);
    // The edits start in creation order a, b, c; moving c to 0 pushes the other two back.
    c->SetTabOrder(0); // c, a, b
    form->Show();
    c->SetFocus();
    ASSERT_TRUE(c->Focused());
    key(Qt::Key_A, Qt::ShiftModifier, "A");
    key(Qt::Key_C, Qt::ControlModifier);
    // The edit logs a key press as its code plus modifier letters in brackets, then any character.
    // Shift+A gives "[65S]" and "A"; Ctrl+C gives "[67C]" and character 3, C being the third
    // letter.
    EXPECT_EQ(c->log, std::wstring(L"[65S]A[67C]") + wchar_t(3)) << "Ctrl+C gives the control character 3";

    std::vector<TWinControl*> visited;
    // Starting from c, the first in tab order, three Tabs visit a and b and then wrap round to c.
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        visited.push_back(Screen->ActiveControl());
    }
    EXPECT_EQ(visited, (std::vector<TWinControl*>{a, b, c}));
    // Going back from the first control wraps to the last one, b.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Screen->ActiveControl(), b);
    // Tab has key code 9, so a key press that got through would have left "[9" in the log.
    EXPECT_EQ(c->log.find(L"[9"), std::wstring::npos) << "Tab moves the focus; the edit never sees it";
}

TEST_F(Controls, ModalFormEndsWithModalResultAndEnterEscReachDefaultAndCancel)
{
    auto* ok = add<TestButton>(10, 80, 60, 24);
    ok->is_default = true;
    ok->result = mrOk;
    auto* cancel = add<TestButton>(80, 80, 60, 24);
    cancel->is_cancel = true;
    cancel->result = mrCancel;
    auto* edit = add<TestEdit>(10, 10, 100, 20);
    // Puts the focus in the edit, so its log can show which keys reach it and which the form
    // takes.
    form->SetActiveControl(edit);

    // ShowModal does not return until the form is closed, so the answer has to be arranged before
    // the call. Setting the modal result is enough to end it and hide the form.
    answer_modal([](TCustomForm* f) { f->SetModalResult(mrRetry); });
    EXPECT_EQ(form->ShowModal(), mrRetry);
    EXPECT_FALSE(form->Visible());

    // The same form is shown again here; the mrRetry of the last run must not end this one.
    answer_modal([](TCustomForm*) { key(Qt::Key_Return); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    answer_modal([](TCustomForm*) { key(Qt::Key_Escape); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // The ampersand makes C the mnemonic, which the Alt+C run below relies on.
    cancel->SetCaption(L"&Cancel");
    answer_modal([](TCustomForm*) { key(Qt::Key_C, Qt::AltModifier, "c"); });
    EXPECT_EQ(form->ShowModal(), mrCancel) << "Alt and the mnemonic letter press the button";
    EXPECT_EQ(edit->log, L"[67]") << "Enter and Esc never reach the edit; Alt+C goes down there, its character does not";
}

TEST_F(Controls, DisabledShortcutActionLetsDelReachTheFocusedEdit)
{
    auto* edit = add<TestEdit>(10, 10, 100, 20);
    auto* list = new TActionManager(form);
    auto* remove = new TAction(form);
    remove->SetActionList(list);
    // The empty set means Delete without any modifier.
    remove->SetShortCut(ShortCut(VK_DELETE, {}));
    int executed = 0;
    bool allow = true;
    remove->OnExecute = [&](TObject*) { ++executed; };
    // Reads allow afresh on each update, so changing the variable is enough to disable the action
    // before the next key.
    remove->OnUpdate = [&](TObject* a) { static_cast<TAction*>(a)->SetEnabled(allow); };
    form->Show();
    edit->SetFocus();

    key(Qt::Key_Delete);
    EXPECT_EQ(executed, 1) << "the form's shortcut fires before the control sees the key";
    EXPECT_EQ(edit->log, L"");
    allow = false;
    key(Qt::Key_Delete);
    EXPECT_EQ(executed, 1);
    // 46 is the code of VK_DELETE. The earlier press left nothing in the log, so this entry comes
    // from the second one.
    EXPECT_EQ(edit->log, L"[46]") << "a disabled action lets the key go on";
}

TEST_F(Controls, ShortcutOfAnEmbeddedFormWinsOverTheOuterOne)
{
    // The page gets a parent but no owner, so the test deletes it itself at the end, together with
    // the edit and actions it owns.
    TForm* page = NewObject<TForm>(nullptr);
    page->SetBorderStyle(bsNone);
    page->SetParent(form);
    page->SetAlign(alClient);
    page->SetVisible(true);
    auto* edit = new TestEdit(page);
    edit->SetParent(page);
    edit->SetBounds(5, 5, 50, 20);
    std::vector<std::string> fired;
    // Both forms get an action on Ctrl+E, so the result depends only on which form is asked first.
    for (TForm* f : {form, page}) {
        auto* list = new TActionList(f);
        auto* a = new TAction(f);
        a->SetActionList(list);
        a->SetShortCut(ShortCut('E', {ssCtrl}));
        // f is captured by value because it changes with each pass of the loop, while fired is
        // shared by both handlers.
        a->OnExecute = [&fired, f, this](TObject*) { fired.push_back(f == form ? "outer" : "page"); };
    }
    form->Show();
    edit->SetFocus();
    key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(fired, (std::vector<std::string>{"page"}));
    delete page;
}

TEST_F(Controls, ExceptionInAnEventHandlerIsShownInAMessageBox)
{
    auto* probe = add<Probe>(0, 0, 20, 20);
    form->Show();
    probe->OnClick = [](TObject*) { throw EInvalidOperation(L"Broken handler"); };
    std::wstring shown;
    // Set up before the click, because the message box opens and waits inside it.
    answer_message_box(&shown);
    click(probe, 2, 2);
    // The box ends the text with a full stop that the exception's message lacks.
    EXPECT_EQ(shown, L"Broken handler.");
}

TEST_F(Controls, PopupMenuAnsweredFromATest)
{
    auto* menu = new TPopupMenu(form);
    std::vector<std::wstring> clicked;
    // A caption of "-" makes a separator line in a menu.
    for (const wchar_t* caption : {L"First", L"-", L"Second"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        // Capturing the pointer by value is enough: it points to a string literal, which lives for
        // the whole program.
        item->OnClick = [&clicked, caption](TObject*) { clicked.push_back(caption); };
        menu->Items()->Add(item);
    }
    form->Show();
    // Must come before Popup, which returns only once the menu has closed. The chosen item's click
    // is still queued then and runs in process_events.
    answer_popup(L"Second");
    menu->Popup(10, 10);
    EXPECT_TRUE(clicked.empty()) << "the click comes after the menu closed";
    process_events();
    EXPECT_EQ(clicked, (std::vector<std::wstring>{L"Second"}));
}

// A painted control of the demo: a gradient bar and a frame.
class Swatch : public TGraphicControl {
public:
    explicit Swatch(TComponent* owner) : TGraphicControl(owner) {}

protected:
    void Paint() override
    {
        // Draws one vertical line per column, red rising as blue falls. At width 240 the divisor
        // is 239, so x = 0 gives 0,80,255 and x = 239 gives 255,80,0. The lower limit of 1 avoids
        // dividing by zero when the control is one pixel wide.
        for (int x = 0; x < Width(); ++x) {
            Canvas()->Pen()->SetColor(RGB(255 * x / std::max(1, Width() - 1), 80, 255 - 255 * x / std::max(1, Width() - 1)));
            Canvas()->MoveTo(x, 0);
            Canvas()->LineTo(x, Height());
        }
        // Drawn after the gradient, so the black frame replaces its outermost pixels.
        Canvas()->Brush()->SetColor(clBlack);
        Canvas()->FrameRect(ClientRect());
    }
};

class Label : public TGraphicControl {
public:
    explicit Label(TComponent* owner) : TGraphicControl(owner) {}

protected:
    void Paint() override
    {
        Canvas()->Font()->Assign(*Font());
        // A clear brush leaves what is behind the text visible instead of filling a box around it.
        Canvas()->Brush()->SetStyle(bsClear);
        std::wstring t = Caption();
        TRect r = ClientRect();
        Canvas()->TextRect(r, t, TTextFormat{tfWordBreak});
    }
};

class Panel : public TCustomControl {
public:
    explicit Panel(TComponent* owner) : TCustomControl(owner) { SetColor(clBtnFace); }

protected:
    void Paint() override
    {
        TRect r = ClientRect();
        // Frame3D draws the one-pixel bevel and shrinks r by it, so the fill below leaves the
        // bevel intact.
        Frame3D(Canvas(), r, clBtnHighlight, clBtnShadow, 1);
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(r);
    }
};

TEST_F(Controls, DemoFormScreenshot)
{
    form->SetClientSize(260, 150);
    auto* panel = add<Panel>(0, 0, 260, 40);
    panel->SetAlign(alTop);
    auto* title = new Label(form);
    // The form owns the title but the panel is its parent, so add cannot be used and the bounds
    // count from the panel's corner.
    title->SetParent(panel);
    title->SetBounds(8, 6, 240, 30);
    title->SetCaption(L"Lumora demo: a panel, two buttons, labels and a painted swatch");
    auto* swatch = add<Swatch>(10, 50, 240, 30);
    auto* note = add<Label>(10, 86, 240, 20);
    note->SetCaption(L"&Gradient");
    auto* ok = add<TestButton>(100, 116, 70, 24);
    ok->SetCaption(L"OK");
    auto* cancel = add<TestButton>(180, 116, 70, 24);
    cancel->SetCaption(L"Cancel");
    form->Show();
    const lumora_test::TempFolder folder;
    const std::string path = (folder.Path() / "demo_form.png").string();
    ASSERT_TRUE(save_png(form, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(260, 150));
    // The swatch is placed at 10,50, so this is the top left corner of its frame.
    EXPECT_EQ(pixel(img, 10, 50), RGB(0, 0, 0)) << "swatch frame";
    // Row 2 lies below the one-pixel bevel and above the title, which starts at row 6.
    EXPECT_EQ(pixel(img, 130, 2), ColorToRGB(clBtnFace)) << "panel face";
    EXPECT_EQ(pixel(img, 0, 0), ColorToRGB(clBtnHighlight)) << "panel bevel";
    // ASSERT stops at the first unpainted pixel, where EXPECT could report up to 260 x 150 = 39000
    // failures.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_NE(img.pixel(x, y), untouched) << "every pixel is painted: " << x << "," << y;
    (void)swatch;
}

TEST_F(Controls, ImageListDrawsGreyed)
{
    TImageList images(nullptr, 4, 4);
    TBitmap bmp(4, 4);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(TRect(0, 0, 4, 4));
    bmp.Canvas()->Brush()->SetColor(clRed);
    // The right and bottom edges are excluded, so red covers pixels 1 and 2 each way, a 2 x 2
    // square inside a white border.
    bmp.Canvas()->FillRect(TRect(1, 1, 3, 3));
    // The first image gets index 0, which the Draw calls use; white is the colour that becomes
    // transparent.
    ASSERT_EQ(images.AddMasked(&bmp, clWhite), 0);
    TBitmap target(8, 8);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(TRect(0, 0, 8, 8));
    // The same image is drawn normally at 0,0 and greyed at 4,4, so the two do not overlap in the
    // 8 x 8 target.
    images.Draw(target.Canvas(), 0, 0, 0, true);
    images.Draw(target.Canvas(), 4, 4, 0, false);
    EXPECT_EQ(target.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clWhite) << "masked colour is transparent";
    EXPECT_EQ(static_cast<COLORREF>(target.Canvas()->Pixel(5, 5)), ColorToRGB(clBtnShadow)) << "greyed shape";
    // This is image pixel 3,3, just outside the red square. The highlight is a copy of the shape
    // moved one pixel right and down, so it shows there, while 4,4 is touched by neither copy.
    EXPECT_EQ(static_cast<COLORREF>(target.Canvas()->Pixel(7, 7)), ColorToRGB(clBtnHighlight)) << "embossed edge";
    EXPECT_EQ(target.Canvas()->Pixel(4, 4), clWhite);
}

} // namespace
