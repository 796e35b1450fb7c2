// Windows behind controls: frames, timers, owned windows, layout, the key
// state, the application's hooks and owner-drawn menus.
#include "platform/vcl/clipbrd.h"
#include "platform/win/keyboard_layout.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/actions.h"
#include "tests/platform/vcl/test_controls.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace ui_test;

// Draws a one-pixel frame in the non-client area and fills its client.
class Framed : public TCustomControl {
public:
    // A border of 1 takes one pixel from each side of the client area, which is exactly the ring
    // that the WM_NCPAINT branch draws.
    explicit Framed(TComponent* owner) : TCustomControl(owner) { SetBorderWidth(1); }
    // Timer ids in the order their WM_TIMER messages arrived; an empty list also proves that no
    // such message got through.
    std::vector<UINT> timers;
    void WndProc(TMessage& m) override
    {
        // A window DC has its origin at the outer corner, not at the client's. LineTo leaves out
        // its end pixel, so the four lines chain: for a 10 x 8 control the first paints x 0 to 8
        // in row 0, and the next one starts with the missing (9, 0). The last line ends at the
        // start and closes the ring.
        if (m.Msg == WM_NCPAINT) {
            HDC dc = GetWindowDC(Handle());
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            int w = Width() - 1, h = Height() - 1;
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, w, 0);
            LineTo(dc, w, h);
            LineTo(dc, 0, h);
            LineTo(dc, 0, 0);
            // The old pen goes back first, because a pen should not be deleted while a DC still
            // holds it.
            SelectObject(dc, old);
            DeleteObject(pen);
            ReleaseDC(Handle(), dc);
            return;
        }
        // The message is only noted here and still goes on to the base class.
        if (m.Msg == WM_TIMER)
            timers.push_back(static_cast<UINT>(m.WParam));
        // A nonzero result says the background is done; Paint covers the whole client area anyway.
        if (m.Msg == WM_ERASEBKGND) {
            m.Result = 1;
            return;
        }
        TCustomControl::WndProc(m);
    }

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect(ClientRect());
    }
};

// Each test gets its own form without a border, so the client size of 200 x 100 is also the size
// the layout checks count from.
struct Windows : ::testing::Test {
    TForm* form = nullptr;
    void SetUp() override
    {
        ensure_application();
        form = NewObject<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetClientSize(200, 100);
    }
    void TearDown() override
    {
        // Deleting the form frees the controls it owns; the events left over are then run so that
        // they do not reach the next test.
        delete form;
        process_events();
    }
    // Runs the event loop in slices of up to 10 ms until the condition holds or the time is up. It
    // does not report a timeout, so callers must check the condition again afterwards.
    void wait_until(const std::function<bool()>& done, int ms = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// A 10 x 8 control with one pixel taken from each side has an 8 x 6 client. Every pixel of the
// ring is checked, corners included, since the corners are where a line could miss its end.
TEST_F(Windows, NonClientFrameIsPaintedAroundAClientAreaInsetByIt)
{
    auto* c = new Framed(form);
    c->SetParent(form);
    c->SetBounds(0, 0, 10, 8);
    form->Show();
    EXPECT_EQ(c->ClientWidth(), 8);
    EXPECT_EQ(c->ClientHeight(), 6);
    QImage img = grab(c);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pixel(img, x, 0), red) << x;
        EXPECT_EQ(pixel(img, x, 7), red) << x;
    }
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(pixel(img, 0, y), red) << y;
        EXPECT_EQ(pixel(img, 9, y), red) << y;
    }
    // Window pixel (1, 1) is the client's (0, 0), and (8, 6) is its last pixel (7, 5). Blue at
    // both shows that painting is shifted by the frame and reaches the far corner.
    EXPECT_EQ(pixel(img, 1, 1), blue) << "the client's (0, 0) lies inside the frame";
    EXPECT_EQ(pixel(img, 8, 6), blue);
}

// Keeps the width of the last WM_SIZE, as a control that lays out from it.
class SizeFollower : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // The starting -1 means that no WM_SIZE has come yet, which no real width can be mistaken for.
    int laid_out_width = -1;
    void WndProc(TMessage& m) override
    {
        // The low word of LParam holds the new client width, not the outer width of the control.
        if (m.Msg == WM_SIZE)
            laid_out_width = LOWORD(static_cast<std::uintptr_t>(m.LParam));
        TCustomControl::WndProc(m);
    }
};

// A control that lays itself out from WM_SIZE needs that message even when its bounds were set
// earlier. The border of 2 counts on both sides, so an outer width of 150 gives 146, and 120 gives
// 116.
TEST_F(Windows, ANewWindowIsToldItsSize)
{
    auto* c = new SizeFollower(form);
    c->SetBorderWidth(2);
    c->SetBounds(0, 0, 150, 40); // before the control has a window
    EXPECT_EQ(c->laid_out_width, -1);
    c->SetParent(form);
    form->Show();
    EXPECT_EQ(c->laid_out_width, 146) << "the client width the window was made with";
    c->SetWidth(120);
    EXPECT_EQ(c->laid_out_width, 116);
}

TEST_F(Windows, WindowTimersAndTimerComponent)
{
    auto* c = new Framed(form);
    c->SetParent(form);
    form->Show();
    // Without a callback the timer reports through WM_TIMER, so its id ends up in the control's
    // list.
    EXPECT_EQ(SetTimer(c->Handle(), 7, 5, nullptr), 7u);
    wait_until([&] { return c->timers.size() >= 2; });
    EXPECT_GE(c->timers.size(), 2u);
    EXPECT_EQ(c->timers.front(), 7u);
    EXPECT_TRUE(KillTimer(c->Handle(), 7));
    // Ticks already under way are let through before the count is taken; otherwise they would look
    // like ticks of a killed timer.
    process_events();
    std::size_t seen = c->timers.size();
    // Thirty milliseconds are six periods of the 5 ms timer, so a timer still alive would have
    // time to show itself.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(c->timers.size(), seen) << "a killed timer is silent";
    // The id is no longer in use, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(c->Handle(), 7));

    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(5);
    timer.OnTimer = [&](TObject*) {
        // The handler switches off its own timer during the third tick, so the component must bear
        // being disabled from inside its event.
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    // Switching off and on again must leave one running timer.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    wait_until([&] { return ticks >= 3; });
    EXPECT_EQ(ticks, 3);
}

// A form that becomes an owned top-level window of its parent window.
class OwnedDialog : public TForm {
public:
    using TForm::TForm;

protected:
    void CreateParams(TCreateParams& params) override
    {
        // The base class fills in the style first; clearing the bit before that call would be
        // undone by it. Without WS_CHILD the window is made top-level and the parent becomes its
        // owner.
        TForm::CreateParams(params);
        params.Style &= ~WS_CHILD;
    }
};

// Both forms get the same host. Only the style decides whether the result is a child inside it or
// a window of its own, and in both cases the host is the Qt parent.
TEST_F(Windows, ParentWindowMakesAChildOrAnOwnedWindowThatOutlivesIt)
{
    auto* host = new QWidget;
    host->resize(300, 200);
    host->show();
    TForm* child = NewObject<TForm>(nullptr);
    child->SetParentWindow(host);
    EXPECT_EQ(child->Handle()->parentWidget(), host);
    EXPECT_FALSE(child->Handle()->isWindow());

    OwnedDialog* dialog = NewObject<OwnedDialog>(nullptr);
    dialog->SetParentWindow(host);
    EXPECT_EQ(dialog->Handle()->parentWidget(), host);
    EXPECT_TRUE(dialog->Handle()->isWindow()) << "an owned top-level window, not a child";

    // Qt deletes child widgets together with their parent, so both windows vanish here while the
    // form objects live on. The forms must notice this and drop their handles instead of keeping
    // dangling pointers.
    delete host;
    EXPECT_FALSE(dialog->HandleAllocated()) << "the window went with its owner";
    EXPECT_FALSE(child->HandleAllocated());
    // With no window left, the caption has to be kept by the form itself.
    dialog->SetCaption(L"still here");
    EXPECT_EQ(dialog->Caption(), L"still here");
    // These forms were made without an owner, so nothing else frees them.
    delete dialog;
    delete child;
}

TEST_F(Windows, AlignAndAnchorsLayOutChildren)
{
    // The bounds are set before the alignment, which keeps only the size it does not decide
    // itself: the height for top and bottom, the width for left, nothing for client.
    auto make = [&](TAlign align, int l, int t, int w, int h) {
        auto* c = new Framed(form);
        c->SetParent(form);
        c->SetBounds(l, t, w, h);
        c->SetAlign(align);
        return c;
    };
    // Top takes 20 rows of the 200 x 100 client area and bottom takes 15, so left gets rows 20 to
    // 85. The client-aligned control has the rest, 170 x 65, starting at (30, 20).
    auto* top = make(alTop, 0, 0, 10, 20);
    auto* bottom = make(alBottom, 0, 0, 10, 15);
    auto* left = make(alLeft, 0, 0, 30, 10);
    auto* client = make(alClient, 0, 0, 1, 1);
    auto* anchored = new Framed(form);
    // This control sits inside the client-aligned one, so its bounds count from that parent's
    // corner. Its right edge at 120 is 50 from the parent's right, and its bottom at 50 is 15 from
    // the parent's bottom.
    anchored->SetParent(client);
    anchored->SetBounds(100, 40, 20, 10);
    anchored->SetAnchors(TAnchors{akRight, akBottom});
    auto* stretched = new Framed(form);
    stretched->SetParent(client);
    stretched->SetBounds(10, 5, 100, 10);
    // Held on the left and on the right, the control must change its width to keep both distances:
    // 10 on the left and 170 - 110 = 60 on the right.
    stretched->SetAnchors(TAnchors{akLeft, akTop, akRight});

    struct Row {
        const char* name;
        TControl* control;
        TRect bounds;
    };
    const Row before[] = {
        {"top", top, TRect(0, 0, 200, 20)},
        {"bottom", bottom, TRect(0, 85, 200, 100)},
        {"left", left, TRect(0, 20, 30, 85)},
        {"client", client, TRect(30, 20, 200, 85)},
    };
    for (const Row& r : before)
        EXPECT_EQ(r.control->BoundsRect(), r.bounds) << r.name;
    // The inner area grows by 50 x 30 to 220 x 95. The first anchored control moves to a right
    // edge of 220 - 50 = 170 and a bottom of 95 - 15 = 80. The stretched one ends at 220 - 60 =
    // 160 and keeps its top and height.
    form->SetClientSize(250, 130);
    const Row after[] = {
        {"client", client, TRect(30, 20, 250, 115)},
        {"anchored right and bottom", anchored, TRect(150, 70, 170, 80)},
        {"anchored left and right", stretched, TRect(10, 5, 160, 15)},
    };
    for (const Row& r : after)
        EXPECT_EQ(r.control->BoundsRect(), r.bounds) << r.name;
}

TEST_F(Windows, ParentFontAndParentColorFollowTheParentUntilSetOwn)
{
    auto* inherits = new Framed(form);
    inherits->SetParent(form);
    auto* own = new Framed(form);
    own->SetParent(form);
    // Changing the control's own font cuts it off from the parent's; its colour is cut off in the
    // same way by the next line.
    own->Font()->SetHeight(-20);
    own->SetColor(clYellow);
    auto* nested = new Framed(form);
    // This one hangs two levels below the form, so a change has to pass through its parent to
    // reach it.
    nested->SetParent(inherits);

    // The form changes after the children were made, so the new font and colour must be passed on
    // to existing controls and not only read at creation.
    form->Font()->SetName(L"DejaVu Sans");
    form->SetColor(clAqua);
    struct Row {
        const char* name;
        TControl* control;
        bool follows;
    };
    // Each test of equality is compared with the flag, so a control that should not follow fails
    // when it takes the parent's value.
    for (Row r : {Row{"inherits", inherits, true}, Row{"own", own, false}, Row{"nested", nested, true}}) {
        EXPECT_EQ(r.control->Font()->Name() == L"DejaVu Sans", r.follows) << r.name;
        EXPECT_EQ(r.control->Color() == clAqua, r.follows) << r.name;
        EXPECT_EQ(r.control->ParentFont(), r.follows) << r.name;
    }
    EXPECT_EQ(own->Font()->Height(), -20);
    own->SetParentFont(true);
    EXPECT_EQ(own->Font()->Name(), L"DejaVu Sans") << "taking the parent's font again copies it";
}

TEST_F(Windows, KeyStateFollowsKeyEvents)
{
    auto* c = new Framed(form);
    c->SetParent(form);
    c->SetTabStop(true);
    form->Show();
    c->SetFocus();
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative; zero or
    // more means the key is up.
    SHORT during = 0;
    c->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        // The state is read inside the handler, because the checks after the next key can only see
        // Ctrl released again.
        if (key == 'X')
            during = GetKeyState(VK_CONTROL);
    };
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_LT(during, 0) << "Ctrl is down while the key is handled";
    key(Qt::Key_Y);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState('X'), 0);
}

TEST_F(Windows, ApplicationHooksSeeMessagesAndExceptions)
{
    auto* c = new Framed(form);
    c->SetParent(form);
    c->SetBounds(0, 0, 20, 20);
    form->Show();
    std::vector<UINT> hooked;
    Application->OnMessage = [&](MSG& m, bool& handled) {
        hooked.push_back(m.message);
        // Setting handled ends the message's way at the hook. Here that stops WM_TIMER but lets
        // the user message pass on.
        handled = m.message == WM_TIMER;
    };
    // Posted messages wait for the event loop, so the hook sees nothing before process_events and
    // then both in the order of posting.
    PostMessageW(c->Handle(), WM_TIMER, 3, 0);
    PostMessageW(c->Handle(), WM_USER + 5, 0, 0);
    process_events();
    // The hook refers to a local list while the application outlives this test, so it is taken off
    // before the list goes. The same holds for OnException below.
    Application->OnMessage = nullptr;
    EXPECT_EQ(hooked, (std::vector<UINT>{WM_TIMER, WM_USER + 5}));
    EXPECT_TRUE(c->timers.empty()) << "the hook consumed the message";

    std::wstring caught;
    Application->OnException = [&](TObject*, Exception* e) { caught = e->Message(); };
    // The exception leaves the click handler, must be caught on the way to the event loop and
    // handed to OnException, and must not come out of click().
    c->OnClick = [](TObject*) { throw EConvertError(L"bad number"); };
    click(c, 1, 1);
    Application->OnException = nullptr;
    EXPECT_EQ(caught, L"bad number");
}

TEST_F(Windows, OwnerDrawnPopupItemsAreMeasuredAndDrawnByTheirEvents)
{
    auto* menu = new TPopupMenu(form);
    menu->SetOwnerDraw(true);
    std::vector<std::wstring> log;
    for (const wchar_t* caption : {L"Alpha", L"Beta"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        // The caption is captured by value because the loop variable changes, the log by reference
        // so that all handlers write to one list. Width and height are references through which
        // the handler answers.
        item->OnMeasureItem = [&log, caption](TObject*, TCanvas*, int& w, int& h) {
            log.push_back(std::wstring(L"measure ") + caption);
            w = 80;
            h = 30;
        };
        item->OnDrawItem = [&log, caption](TObject*, TCanvas* canvas, TRect r, bool) {
            // The height of the rectangle is logged to show that the 30 given by the measuring
            // handler reaches the drawing.
            log.push_back(std::wstring(L"draw ") + caption + L" " + std::to_wstring(r.Height()));
            canvas->Brush()->SetColor(clYellow);
            canvas->FillRect(r);
        };
        item->OnClick = [&log, caption](TObject*) { log.push_back(std::wstring(L"click ") + caption); };
        menu->Items()->Add(item);
    }
    form->Show();
    // Popup does not return while the menu is open, so this is queued first and runs in the menu's
    // own event loop. Grabbing the popup makes it paint its items, which the draw handlers need;
    // the answer queued next then picks Beta.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->grab();
    });
    answer_popup(L"Beta");
    menu->Popup(0, 0);
    process_events();
    // Only the ends of the log and one draw entry are fixed: measuring comes first, the click
    // last, and the number of paintings in between is left open.
    EXPECT_EQ(log.front(), L"measure Alpha");
    EXPECT_NE(std::find(log.begin(), log.end(), L"draw Beta 30"), log.end());
    EXPECT_EQ(log.back(), L"click Beta");
}

TEST_F(Windows, PostedKeysTakeTheKeyboardPathWithTheKeyStateInForce)
{
    auto* edit = new TestEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 50, 20);
    auto* list = new TActionList(form);
    auto* action = new TAction(form);
    action->SetActionList(list);
    // The shortcut is Del with no modifiers, so the same key with Shift held must not match it.
    action->SetShortCut(ShortCut(VK_DELETE, {}));
    int fired = 0;
    action->OnExecute = [&](TObject*) { ++fired; };
    form->Show();
    edit->SetFocus();

    // The key state is shared by the whole thread, so it is saved here and put back below. In the
    // table the high bit, 0x80, marks a key as held down.
    BYTE saved[256], state[256] = {};
    GetKeyboardState(saved);
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    // A key message carries its scan code in the bits from 16 up, hence the shift.
    PostMessageW(edit->Handle(), WM_KEYDOWN, 'B', static_cast<LPARAM>(MapVirtualKeyW('B', MAPVK_VK_TO_VSC)) << 16);
    PostMessageW(edit->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    // The messages are handled while the changed state is still in force; restoring it before this
    // call would make both keys arrive without Shift.
    process_events();
    SetKeyboardState(saved);
    EXPECT_EQ(fired, 0) << "Shift+Del is not the action's shortcut";
    PostMessageW(edit->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    process_events();
    // 66 is the code of B and 46 that of Del, which types no character. The last, unshifted Del is
    // absent because the action took it before the edit could log it.
    EXPECT_EQ(edit->log, L"[66S]B[46S]") << "the key and the character it types under Shift";
    EXPECT_EQ(fired, 1) << "a posted key reaches the form's shortcuts first";
}

// A resize that comes from the window itself must be offered to the form as a proposal, which the
// form may change before it takes effect.
TEST_F(Windows, UserResizeGoesThroughTheSizingMessage)
{
    std::vector<WPARAM> edges;
    struct MinimumForm : TForm {
        using TForm::TForm;
        // A local class cannot capture the test's variables, so it gets a pointer. It must be set
        // before the first WM_SIZING, as the handler uses it unchecked.
        std::vector<WPARAM>* edges = nullptr;
        void WndProc(TMessage& m) override
        {
            if (m.Msg == WM_SIZING) {
                edges->push_back(m.WParam);
                // LParam points to the proposed outer rectangle, and whatever is written into it
                // becomes the new size. Only the right edge moves here, which suits a drag of the
                // bottom right corner.
                auto* r = reinterpret_cast<RECT*>(m.LParam);
                if (r->right - r->left < 300)
                    r->right = r->left + 300;
                return;
            }
            TForm::WndProc(m);
        }
    };
    auto* f = NewObject<MinimumForm>(nullptr);
    f->edges = &edges;
    f->SetBounds(10, 10, 400, 300);
    f->Show();
    // The handle's size is the client size while the form's Width includes the frame, so the
    // difference is needed to compare the two.
    int frame_w = f->Width() - f->ClientWidth();
    f->Handle()->resize(100, 200); // as the user's drag would
    EXPECT_EQ(edges, (std::vector<WPARAM>{WMSZ_BOTTOMRIGHT}));
    EXPECT_EQ(f->Width(), 300);
    // The native window has to follow the corrected size: an outer width of 300 leaves 300 less
    // the frame for the client.
    EXPECT_EQ(f->Handle()->width(), 300 - frame_w);
    // A client rectangle 100 wide grows by the frame that the window's styles call for, so what
    // exceeds 100 is the width of that frame.
    RECT r{0, 0, 100, 100};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(f->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(f->Handle(), GWL_EXSTYLE)));
    EXPECT_EQ(r.right - r.left - 100, frame_w) << "the frame the form reports is the one the styles make";
    delete f;
}

TEST_F(Windows, WindowPlacementGivesTheFramedNormalRectangle)
{
    TForm* f = NewObject<TForm>(nullptr);
    f->SetBounds(40, 50, 300, 200);
    f->Show();
    WINDOWPLACEMENT wp;
    ASSERT_TRUE(GetWindowPlacement(f->Handle(), &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    // Left 40 plus width 300 gives 340, and top 50 plus height 200 gives 250.
    EXPECT_EQ(TRect(wp.rcNormalPosition), TRect(40, 50, 340, 250)) << "the form's own bounds, frame included";
    // Maximizing changes the show command and the current bounds, but the placement must still
    // name the rectangle to return to.
    f->SetWindowState(wsMaximized);
    ASSERT_TRUE(GetWindowPlacement(f->Handle(), &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(TRect(wp.rcNormalPosition), TRect(40, 50, 340, 250)) << "the normal rectangle survives maximizing";
    delete f;
}

TEST_F(Windows, ClipboardAndScreen)
{
    // The text mixes an accented letter with a mathematical sign, so it comes back whole only if
    // it is kept as Unicode. CF_TEXT must be on offer all the same.
    Clipboard()->SetAsText(L"Zürich ∑");
    EXPECT_EQ(Clipboard()->AsText(), L"Zürich ∑");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    TRect desk = Screen->DesktopRect();
    EXPECT_GT(desk.Width(), 0);
    EXPECT_GT(desk.Height(), 0);
    // The position is chosen before the form is shown and is worked out against the work area, not
    // the whole desktop.
    form->SetPosition(poScreenCenter);
    form->Show();
    TRect work = Screen->WorkAreaRect();
    EXPECT_EQ(form->Left(), work.Left + (work.Width() - form->Width()) / 2);
    EXPECT_EQ(Screen->ActiveCustomForm(), form);
}

} // namespace
