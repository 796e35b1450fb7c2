// The localiser: texts that library and list controls keep in their own
// structures, by exact class, with the key rule of window texts.
#include "windows/localizer.h"
#include "tests/windows/window_fixture.h"

#include "platform/dx/bars.h"
#include "platform/dx/color_combo_box.h"
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "platform/vcl/stdctrls.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Fixture with a small table of keys and texts. Keys are lower case and their texts capitalised,
// so an expectation shows at once whether a string was replaced.
class LocalizerTest : public lumora_test::WindowFixture {
protected:
    LocalizerTest() { Texts("one=One\ntwo=Two\nhint=Hint\nfooter=Footer\n"); }
};

// Differs from TComboBox in its type alone, which is enough to test that the class must match
// exactly.
class OwnComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;
};

// Sends controls of several classes through one localiser, then checks both the resulting texts
// and the keys the host was asked for, in order.
TEST_F(LocalizerTest, ControlsOfExactClasses)
{
    vcl_qd::Localizer localizer(pluginId);
    TComboBox combo(nullptr);
    combo.Items()->Add(L"one");
    combo.Items()->Add(L"two");
    OwnComboBox own(nullptr);
    own.Items()->Add(L"one");
    TcxTabControl tabs(nullptr);
    tabs.Tabs()->Add(L"two");
    // An empty caption, to see whether it is looked up or skipped.
    tabs.Tabs()->Add(L"");
    TcxColorComboBox colors(nullptr);
    colors.SetHint(L"hint");
    TcxColorComboBox noHint(nullptr);

    // The null entry at the end checks that a missing control is accepted.
    for (TControl* control : std::initializer_list<TControl*>{&combo, &own, &tabs, &colors, &noHint, nullptr})
        localizer.LocalizeControl(control);
    EXPECT_EQ(combo.Items()->Strings(0), L"One");
    EXPECT_EQ(combo.Items()->Strings(1), L"Two");
    EXPECT_EQ(own.Items()->Strings(0), L"one") << "a derived combo box keeps its items";
    EXPECT_EQ(tabs.Tabs()->Strings(0), L"Two");
    EXPECT_EQ(tabs.Tabs()->Strings(1), L"");
    EXPECT_EQ(colors.Hint(), L"Hint");
    // The derived combo box adds no key: "one" occurs once, from the plain combo box. The control
    // without a hint adds none either, unlike the empty tab caption.
    EXPECT_EQ(KeysAsked(), (Strings{"one", "two", "two", "", "hint"}))
        << "an empty tab caption asks for the empty key";
}

// The parts of a ribbon are handled in a fixed order, which the list of keys at the end proves.
TEST_F(LocalizerTest, RibbonTabsThenContextsThenApplicationButton)
{
    vcl_qd::Localizer localizer(pluginId);
    TdxRibbon ribbon(nullptr);
    ribbon.AddTab(L"one");
    ribbon.AddTab(L"\u0391\u03bd\u03b1\u03c6\u03bf\u03c1\u03ac");  // Greek: no key
    ribbon.AddContext(L"two");
    ribbon.ApplicationButton()->SetText(L"footer");
    localizer.LocalizeControl(&ribbon);
    EXPECT_EQ(ribbon.Tabs(0)->Caption(), L"One");
    // A caption that does not qualify as a key stays as it is, and the host is never asked: the
    // Greek text is absent from the keys below.
    EXPECT_EQ(ribbon.Tabs(1)->Caption(), L"\u0391\u03bd\u03b1\u03c6\u03bf\u03c1\u03ac");
    EXPECT_EQ(ribbon.Contexts(0)->Caption(), L"Two");
    EXPECT_EQ(ribbon.ApplicationButton()->Text(), L"Footer");
    EXPECT_EQ(KeysAsked(), (Strings{"one", "two", "footer"}));
}

// Covers components that are not windowed controls and so go through LocalizeComponent.
TEST_F(LocalizerTest, BarItemsBarsAndScreenTips)
{
    vcl_qd::Localizer localizer(pluginId);
    // One owner holds all the components. The loop below visits them in the order of creation, so
    // the sequence of keys can be foretold.
    TComponent owner(nullptr);
    auto* button = new TdxBarButton(&owner);
    button->SetCaption(L"one");
    auto* large = new TdxBarLargeButton(&owner);
    large->SetCaption(L"two");
    large->SetHint(L"hint");
    auto* manager = new TdxBarManager(&owner);
    manager->AddBar(L"one");
    manager->AddBar(L"");
    auto* repository = new TdxBarScreenTipRepository(&owner);
    repository->StandardFooter()->SetText(L"footer");
    // The description is left unset on purpose of the check below, where its empty text still
    // shows up among the keys.
    auto* tip = new TdxScreenTip(&owner);
    tip->Header()->SetText(L"one");
    tip->Footer()->SetText(L"footer");

    for (int i = 0; i < owner.ComponentCount(); ++i)
        localizer.LocalizeComponent(owner.Components(i));
    // Like controls, a missing component is accepted.
    localizer.LocalizeComponent(nullptr);
    EXPECT_EQ(button->Caption(), L"One");
    EXPECT_EQ(button->Hint(), L"");
    EXPECT_EQ(large->Caption(), L"Two");
    EXPECT_EQ(large->Hint(), L"Hint");
    EXPECT_EQ(manager->Bars(0)->Caption(), L"One");
    EXPECT_EQ(manager->Bars(1)->Caption(), L"");
    EXPECT_EQ(repository->StandardFooter()->Text(), L"Footer");
    EXPECT_EQ(tip->Header()->Text(), L"One");
    EXPECT_EQ(tip->Description()->Text(), L"");
    EXPECT_EQ(tip->Footer()->Text(), L"Footer");
    // Traced by component: the button gives "one", the large button "two" and "hint", the two bars
    // "one" and an empty key, the repository "footer", and the tip its header, its empty
    // description and its footer.
    EXPECT_EQ(KeysAsked(), (Strings{"one", "two", "hint", "one", "", "footer", "one", "", "footer"}))
        << "an empty bar-item hint is skipped; bars and tip bands send even empty texts";
}

// When the host cannot answer, the text is replaced by an empty one and not left untranslated.
TEST_F(LocalizerTest, HostWithoutTextsGivesEmptyTexts)
{
    host.UnloadPlugins();  // the plugin id no longer answers
    vcl_qd::Localizer localizer(pluginId);
    TComboBox combo(nullptr);
    combo.Items()->Add(L"one");
    localizer.LocalizeControl(&combo);
    // The item itself stays in the list; just its text is gone.
    EXPECT_EQ(combo.Items()->Strings(0), L"");
}

} // namespace
