// The library stand-in: skins record what they were asked to draw and paint
// plain faces; page controls show one page at a time; the units loader.
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "platform/dx/ribbon_skin.h"
#include "platform/dx/units_loader.h"

#include "platform/vcl/actions.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a pixel straight from the bitmap's memory, four bytes each with blue first, and swaps them
// into COLORREF order. The caller keeps x and y inside the bitmap.
COLORREF pixel(TBitmap& bitmap, int x, int y)
{
    const auto* line = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
    return RGB(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
}

TEST(RibbonSkin, RecordsEveryCallInOrderAndPaintsItsFaces)
{
    TdxWhiteRibbon2013Skin skin;
    TBitmap bitmap(40, 30);
    HDC dc = bitmap.Canvas()->Handle();
    skin.DrawSmallButton(dc, TRect(0, 0, 40, 22), 0);
    // Painted over the right 14 columns of the button just drawn, so the order of the calls
    // decides what the pixel at (27, 20) shows.
    skin.DrawSmallButtonDropButtonArrowPart(dc, TRect(26, 0, 40, 22), 3);
    skin.DrawDropDownArrow(dc, TRect(30, 9, 35, 13), 4);
    skin.DrawSeparator(dc, TRect(0, 22, 40, 30), true);
    // Each call leaves one line: the element's name, its rectangle and its state. The separator's
    // flag is logged as a number too, so true reads 1.
    EXPECT_EQ(skin.CallsText(), "SmallButton (0,0,40,22) 0\n"
                                "SmallButtonDropButtonArrowPart (26,0,40,22) 3\n"
                                "DropDownArrow (30,9,35,13) 4\n"
                                "Separator (0,22,40,30) 1\n");
    EXPECT_EQ(pixel(bitmap, 1, 1), RGB(0xFF, 0xFF, 0xFF)) << "state 0 is the plain face";
    // This point lies inside the arrow part but outside the arrow's own rectangle (30 to 35, 9 to
    // 13), so it shows the face of state 3.
    EXPECT_NE(pixel(bitmap, 27, 20), RGB(0xFF, 0xFF, 0xFF)) << "a higher state is darker";
    EXPECT_EQ(pixel(bitmap, 30, 9), 0u) << "a hot arrow is black";
    // The separator's rectangle runs from row 22 to row 30, and its middle is (22 + 30) / 2 = 26.
    EXPECT_EQ(pixel(bitmap, 5, 26), RGB(0xC6, 0xC6, 0xC6)) << "the separator line runs across the middle";
    skin.ClearCalls();
    EXPECT_TRUE(skin.Calls().empty());
}

TEST(RibbonSkin, SkinClassesHaveTheirOwnFacesAndNames)
{
    TdxBlueRibbonSkin blue;
    TdxBlackRibbon2010Skin black;
    TdxWhiteRibbon2013Skin white;
    // One pixel for each skin, all drawn with the same element and state, so a difference in
    // colour can come only from the skin class.
    TBitmap bitmap(3, 1);
    HDC dc = bitmap.Canvas()->Handle();
    blue.DrawLargeButton(dc, TRect(0, 0, 1, 1), 0);
    black.DrawLargeButton(dc, TRect(1, 0, 2, 1), 0);
    white.DrawLargeButton(dc, TRect(2, 0, 3, 1), 0);
    EXPECT_NE(pixel(bitmap, 0, 0), pixel(bitmap, 1, 0));
    EXPECT_NE(pixel(bitmap, 1, 0), pixel(bitmap, 2, 0));
    EXPECT_EQ(blue.Name(), "Blue");
    EXPECT_EQ(black.Name(), "Black2010");
    EXPECT_EQ(white.Name(), "White2013");
}

TEST(RibbonSkin, DrawingWithoutDeviceContextIsOnlyRecorded)
{
    TdxBlueRibbonSkin skin;
    // With a null device context there is nowhere to paint, yet the call must still reach the log.
    // Tests can therefore check drawing requests without a bitmap.
    skin.DrawLargeButton(nullptr, TRect(0, 0, 5, 5), 7);
    EXPECT_EQ(skin.CallsText(), "LargeButton (0,0,5,5) 7\n");
}

TEST(RibbonSkin, LogKeepsTheRecentCallsOfALongSession)
{
    TdxBlueRibbonSkin skin;
    // The loop runs MaxCalls + 1 times, one more than the log may hold. States cycle from 0 to 7,
    // so the last call carries MaxCalls % 8, which tells whether the newest entry survived the
    // trimming. How many old entries are dropped at once is left open.
    for (std::size_t i = 0; i <= TdxCustomRibbonSkin::MaxCalls; ++i)
        skin.DrawSmallButton(nullptr, TRect(0, 0, 1, 1), static_cast<int>(i % 8));
    EXPECT_LE(skin.Calls().size(), TdxCustomRibbonSkin::MaxCalls);
    EXPECT_EQ(skin.Calls().back().state, static_cast<int>(TdxCustomRibbonSkin::MaxCalls % 8)) << "the last call is kept";
}

TEST(PageControl, ShowsOnlyTheActivePageAndFollowsRemovals)
{
    ui_test::ensure_application();
    TForm form(nullptr);
    auto* pages = new TcxPageControl(&form);
    pages->SetParent(&form);
    auto* first = new TcxTabSheet(&form);
    auto* second = new TcxTabSheet(&form);
    // Joining the page control appends the sheet, so the order of these two calls fixes the
    // indexes: first is 0 and second is 1.
    first->SetPageControl(pages);
    second->SetPageControl(pages);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), first) << "the first page inserted becomes active";
    EXPECT_FALSE(second->Visible());

    int changes = 0;
    // Set only after both sheets are in, so the counter sees just the switch below and not the
    // activation of the first page on insertion.
    pages->OnChange = [&](TObject*) { ++changes; };
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(changes, 1);
    // The tab strip takes the top TabHeight rows, so a page starts there and is shorter than the
    // control by the same amount.
    EXPECT_EQ(second->Top(), TcxPageControl::TabHeight);
    EXPECT_EQ(second->Height(), pages->Height() - TcxPageControl::TabHeight) << "pages fill the area below the tabs";

    // Taking a sheet out does not destroy it: it stays a live component owned by the form until
    // the delete below.
    second->SetPageControl(nullptr);
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), first) << "removing the active page activates the first one left";
    delete second;

    // Deleting a sheet takes it out of its page control, and deleting the
    // page control leaves its sheets without one.
    auto* third = new TcxTabSheet(&form);
    third->SetPageControl(pages);
    // The active page is deleted while a second one is present, so the control must both forget
    // the pointer and move on to the page that is left.
    delete first;
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), third);
    delete pages;
    // The sheet outlives its page control because the form owns it. Its back pointer must be
    // cleared, or it would still point at the deleted control.
    EXPECT_EQ(third->PageControl(), nullptr);
}

// A form with a page control of three pages, an edit on each, and the
// keyboard switch of the report dialog (Ctrl+Shift+Right) as an action.
struct PagesForm {
    // Declared first and so destroyed last among the members, after the vectors that the handlers
    // and tests use. The controls are owned by it, and the pointers below only refer to them.
    TForm form{nullptr};
    TcxPageControl* pages = nullptr;
    std::vector<TcxTabSheet*> sheets;
    std::vector<TEdit*> edits;
    std::vector<std::string> events;

    PagesForm()
    {
        ui_test::ensure_application();
        form.SetClientSize(400, 200);
        pages = new TcxPageControl(&form);
        pages->SetParent(&form);
        pages->SetAlign(alClient);
        // Keeps the page control itself out of the Tab order, so the keyboard focus rests on the
        // edits.
        pages->SetTabStop(false);
        // The ampersand marks the access key and is not part of the visible caption: the tests
        // look this tab up as "One".
        for (const wchar_t* caption : {L"&One", L"Two", L"Three"}) {
            auto* sheet = new TcxTabSheet(&form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
            auto* edit = new TEdit(&form);
            edit->SetParent(sheet);
            edit->SetBounds(10, 10, 100, 24);
            // Both vectors grow together, so edits[i] is always the edit on sheets[i], and i is
            // also the page index.
            sheets.push_back(sheet);
            edits.push_back(edit);
        }
        auto* list = new TActionList(&form);
        auto* next = new TAction(&form);
        // A shortcut is one number: the modifier flags combined with the virtual key code.
        next->SetShortCut(scCtrl | scShift | VK_RIGHT);
        next->SetActionList(list);
        next->OnExecute = [this](TObject*) {
            // The remainder wraps the last page round to the first: with three pages, index 2
            // gives (2 + 1) % 3 = 0.
            pages->SetActivePageIndex((pages->ActivePageIndex() + 1) % pages->PageCount());
        };
        // The handlers are set after the pages are built, so building them leaves no entries. The
        // question is noted before the answer is given, so a refused switch shows up as "changing"
        // with no "change" after it.
        pages->OnChanging = [this](TObject*, bool& allow) {
            events.push_back("changing");
            allow = !keep;
        };
        // By the time this runs the switch is done, so the noted index is that of the new page.
        pages->OnChange = [this](TObject*) { events.push_back("change " + std::to_string(pages->ActivePageIndex())); };
        form.SetActiveControl(edits[0]);
        form.Show();
        ui_test::process_events();
    }
    // The form's sheets go before it, changing pages: nothing is noted then.
    ~PagesForm()
    {
        // Members are destroyed in reverse order, so events is gone before the form deletes its
        // controls. A handler still set at that time would write into a destroyed vector.
        pages->OnChanging = nullptr;
        pages->OnChange = nullptr;
    }
    // The middle of the tab with that caption, in the control's client area.
    TPoint tab(const wchar_t* caption)
    {
        TRect rect;
        std::wstring state;
        // Checked without stopping the test: if the caption is not found, the point returned is
        // worked out from whatever the rectangle then holds.
        EXPECT_TRUE(pages->caption_part(caption, rect, state)) << "no tab captioned so";
        return TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }
    void click(const wchar_t* caption)
    {
        TPoint at = tab(caption);
        ui_test::click(pages, at.x, at.y);
        // Events are processed before returning, so callers can check pages and focus straight
        // after the click.
        ui_test::process_events();
    }
    // While true, the OnChanging handler refuses each switch it is asked about.
    bool keep = false;
};

TEST(PageControl, AClickOnATabSwitchesAsTheKeyboardDoesAndCanBeRefused)
{
    PagesForm f;
    // The focus starts inside the page that is about to be hidden, which is the case where it has
    // to be moved to the new page.
    f.edits[0]->SetFocus();
    ui_test::process_events();
    ui_test::key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ui_test::process_events();
    // The shortcut's action computes (0 + 1) % 3 = 1, hence "change 1". The click below must leave
    // the same pair of entries, with index 2.
    const std::vector<std::string> by_key = f.events;
    EXPECT_EQ(by_key, (std::vector<std::string>{"changing", "change 1"}));
    EXPECT_TRUE(f.edits[1]->Focused()) << "the focus on the old page goes to the new one";

    f.events.clear();
    f.click(L"Three");
    EXPECT_EQ(f.events, (std::vector<std::string>{"changing", "change 2"})) << "the same events as by the keyboard";
    EXPECT_EQ(f.pages->ActivePage(), f.sheets[2]);
    EXPECT_TRUE(f.sheets[2]->Visible());
    EXPECT_FALSE(f.sheets[1]->Visible());
    EXPECT_TRUE(f.edits[2]->Focused());

    // A click on the tab already chosen, or beside the tabs, changes nothing.
    f.events.clear();
    f.click(L"Three");
    // The first point is level with the tabs but near the right end of the 400 wide control, past
    // the third tab. The second lies on the page below the tabs.
    ui_test::click(f.pages, 390, 10);
    ui_test::click(f.pages, 20, 100);
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(f.pages->ActivePageIndex(), 2);

    // Refused: asked, and the page stays, by click and by keyboard alike.
    f.keep = true;
    // Page 2 is active, and each of the three ways asks for another page: the click for page 0,
    // the shortcut for (2 + 1) % 3 = 0, and Ctrl+Tab for the next one round. Three questions and
    // no change are therefore expected.
    f.click(L"One");
    ui_test::key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ui_test::key(Qt::Key_Tab, Qt::ControlModifier);
    ui_test::process_events();
    EXPECT_EQ(f.events, (std::vector<std::string>{"changing", "changing", "changing"}));
    EXPECT_EQ(f.pages->ActivePage(), f.sheets[2]);
    EXPECT_TRUE(f.edits[2]->Focused());
}

TEST(PageControl, CtrlTabGoesRoundThePagesBothWays)
{
    PagesForm f;
    f.edits[0]->SetFocus();
    ui_test::process_events();
    // One key press and the page it must lead to. The steps build on each other: from page 0
    // forward to 1, 2 and round to 0, then with Shift back round to 2 and on to 1.
    struct Step {
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::ControlModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::ControlModifier, 0},
        {Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Step& step : steps) {
        ui_test::key(Qt::Key_Tab, step.modifiers);
        ui_test::process_events();
        EXPECT_EQ(f.pages->ActivePageIndex(), step.page);
        // The focus has to follow at each step, since the next key press goes to the focused
        // control.
        EXPECT_TRUE(f.edits[step.page]->Focused()) << "page " << step.page;
    }
    // A plain Tab moves the focus, not the page.
    ui_test::key(Qt::Key_Tab);
    ui_test::process_events();
    // The last step above ended on page 1, and that page must still be active.
    EXPECT_EQ(f.pages->ActivePageIndex(), 1);
}

TEST(PageControl, TheChosenTabIsFramedInThePageColour)
{
    PagesForm f;
    // The pages' colour, as the plugin's design sets it.
    f.pages->SetColor(clWhite);
    f.click(L"Two");
    // The picture is taken once the click's events have been processed, so it shows the second tab
    // as chosen.
    const QImage picture = ui_test::grab(f.pages);
    TRect one, two;
    std::wstring one_state, two_state;
    ASSERT_TRUE(f.pages->caption_part(L"One", one, one_state));
    ASSERT_TRUE(f.pages->caption_part(L"Two", two, two_state));
    EXPECT_EQ(one_state, L"");
    EXPECT_EQ(two_state, L"selected");
    // Neighbouring tabs share a boundary with no gap. Right is exclusive, so a tab's last column
    // is Right - 1, as used below.
    EXPECT_EQ(one.Right, two.Left);
    const COLORREF page = ColorToRGB(f.pages->Color());
    const COLORREF face = ColorToRGB(clBtnFace);
    const COLORREF frame = ColorToRGB(clBtnShadow);
    // The samples are taken three pixels in from the left edge, clear of the frame on the tab's
    // side.
    EXPECT_EQ(ui_test::pixel(picture, two.Left + 3, 12), page);
    EXPECT_EQ(ui_test::pixel(picture, one.Left + 3, 12), face);
    EXPECT_EQ(ui_test::pixel(picture, two.Left + 3, 0), frame) << "framed on top";
    EXPECT_EQ(ui_test::pixel(picture, two.Left, 12), frame) << "and on its sides";
    EXPECT_EQ(ui_test::pixel(picture, two.Right - 1, 12), frame);
    // On the last row of the strip the chosen tab has no frame line, so it runs into its page,
    // while the other tab is closed off by one.
    EXPECT_EQ(ui_test::pixel(picture, two.Left + 3, TcxPageControl::TabHeight - 1), page) << "open to the page";
    EXPECT_EQ(ui_test::pixel(picture, one.Left + 3, TcxPageControl::TabHeight - 1), frame);
    // Guards the checks above: if both colours were equal, they could not tell a chosen tab from
    // an unchosen one.
    EXPECT_NE(page, face);
}

TEST(TabControl, TabIndexStaysWithinTheTabs)
{
    ui_test::ensure_application();
    TcxTabControl tabs(nullptr);
    tabs.Tabs()->Add(L"one");
    tabs.Tabs()->Add(L"two");
    tabs.SetTabIndex(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    // Two tabs have the indexes 0 and 1, so 2 is one past the end. The index afterwards must still
    // name an existing tab.
    tabs.SetTabIndex(2);
    EXPECT_EQ(tabs.TabIndex(), 1);
}

TEST(Ribbon, OwnsItsColorScheme)
{
    ui_test::ensure_application();
    TdxRibbon ribbon(nullptr);
    EXPECT_EQ(ribbon.ColorScheme(), nullptr);
    // Ownership moves to the ribbon with the unique_ptr; what ColorScheme returns afterwards is
    // only a view of it, and null until a scheme is set.
    ribbon.SetColorScheme(std::make_unique<TdxBlueRibbonSkin>());
    ASSERT_NE(ribbon.ColorScheme(), nullptr);
    EXPECT_EQ(ribbon.ColorScheme()->Name(), "Blue");
}

TEST(UnitsLoader, IsInitialisedBetweenInitializeAndFinalize)
{
    // The state belongs to the class and not to an object, so it outlasts a test. This check holds
    // only if whatever ran before left the loader finalised, as this test does at its end.
    EXPECT_FALSE(TdxUnitsLoader::Initialized());
    TdxUnitsLoader::Initialize();
    EXPECT_TRUE(TdxUnitsLoader::Initialized());
    TdxUnitsLoader::Finalize();
    EXPECT_FALSE(TdxUnitsLoader::Initialized());
}

} // namespace
