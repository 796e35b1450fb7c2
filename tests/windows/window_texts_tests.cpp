// Translating a whole plugin window: its controls depth first, then the
// menu items and actions it owns (kept apart from the standard controls,
// whose header does not mix with the menus').
#include "windows/window.h"
#include "tests/windows/window_fixture.h"

#include "platform/vcl/actions.h"
#include "platform/vcl/menus.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class WindowTexts : public lumora_test::WindowFixture {
protected:
    WindowTexts() { Texts("text.Report=Report\ntext.Hint=A hint\nmenu.Open=Open\ntext.Title=Title\n"); }
};

// A menu item of a derived class: only the localiser may translate it.
class OwnMenuItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
};

TEST_F(WindowTexts, TextIsAKeyOnlyWhenItSurvivesTheCodePage)
{
    vcl::Window window(base.get());
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
        Strings asked;
    } cases[] = {
        {L"text.Report", L"Report", {"text.Report"}},
        {L"\u041e\u0442\u0447\u0451\u0442", L"\u041e\u0442\u0447\u0451\u0442", {}},  // Cyrillic: no key
        {L"Zpr\u00e1va \u0159\u00e1dku", nullptr, {"Zpr\xe1va \xf8\xe1" "dku"}},  // Czech: a key
        {L"no.such.key", L"no.such.key", {"no.such.key"}},  // the host answers an unknown key with itself
    };
    for (const Case& c : cases) {
        host.log.Clear();
        std::wstring shown = window.LocalizeText(c.text);
        if (c.shown) {  // null: the host's answer for a key outside its file
            EXPECT_EQ(shown, c.shown);
        }
        EXPECT_EQ(KeysAsked(), c.asked);
    }
}

TEST_F(WindowTexts, LocalizeAllWalksControlsAndExactMenuItemsAndActions)
{
    vcl::Window window(base.get());
    window.SetCaption(L"text.Title");
    auto* panel = new TWinControl(&window);
    panel->SetParent(&window);
    panel->SetCaption(L"");
    auto* label = new TGraphicControl(&window);
    label->SetParent(panel);
    label->SetCaption(L"text.Report");
    label->SetHint(L"text.Hint");
    auto* plain = new TGraphicControl(&window);
    plain->SetParent(panel);
    plain->SetCaption(L"");
    plain->SetHint(L"");
    auto* item = new TMenuItem(&window);
    item->SetCaption(L"menu.Open");
    auto* own = new OwnMenuItem(&window);
    own->SetCaption(L"menu.Open");
    auto* action = new TAction(&window);
    action->SetHint(L"text.Hint");

    window.LocalizeAll();
    EXPECT_EQ(label->Caption(), L"Report");
    EXPECT_EQ(label->Hint(), L"A hint");
    EXPECT_EQ(item->Caption(), L"Open");
    EXPECT_EQ(own->Caption(), L"menu.Open") << "a derived menu item is left to the localiser";
    EXPECT_EQ(action->Hint(), L"A hint");
    EXPECT_EQ(action->Caption(), L"");
    EXPECT_EQ(window.Caption(), L"text.Title") << "a window keeps its own caption";
    EXPECT_EQ(KeysAsked(), (Strings{"text.Report", "text.Hint", "menu.Open", "text.Hint"}))
        << "empty texts are never sent";
}

// Menus and their items made in code belong to the menu, not the window:
// they are translated all the same, each text once, and a control that owns
// components is reached once, through its parent.
TEST_F(WindowTexts, ItemsOwnedByAMenuOrAnItemAreTranslatedOnce)
{
    vcl::Window window(base.get());
    auto* popup = new TPopupMenu(&window);
    auto* item = new TMenuItem(popup);
    item->SetCaption(L"menu.Open");
    popup->Items()->Add(item);
    auto* sub = new TMenuItem(item);
    sub->SetCaption(L"text.Report");
    item->Add(sub);
    auto* panel = new TWinControl(&window);
    panel->SetParent(&window);
    auto* panelItem = new TMenuItem(panel);
    panelItem->SetHint(L"text.Hint");

    window.LocalizeAll();
    EXPECT_EQ(item->Caption(), L"Open");
    EXPECT_EQ(sub->Caption(), L"Report");
    EXPECT_EQ(panelItem->Hint(), L"A hint");
    EXPECT_EQ(KeysAsked(), (Strings{"text.Hint", "menu.Open", "text.Report"}));
}

} // namespace
