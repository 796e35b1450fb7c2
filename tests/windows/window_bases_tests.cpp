// The plugin window bases: translated texts, the host colour, focusing,
// owned dialogs and placements kept by form name.
#include "windows/qd_window.h"
#include "windows/window_layer.h"
#include "tests/windows/window_fixture.h"

#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "qd/config_window.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The fixture base has assigned pluginId before this constructor body runs, so the texts are
// loaded for a plugin the host already knows.
class WindowBases : public lumora_test::WindowFixture {
protected:
    WindowBases() { Texts("text.Report=Report\ntext.Hint=A hint\nmenu.Open=Open\ntext.Title=Title\n"); }
};

// The order of the asked keys is the point here: Dialog::LocalizeAll sends the caption and only
// then lets Window::LocalizeAll walk the label.
TEST_F(WindowBases, DialogTranslatesItsCaptionFirst)
{
    vcl::Dialog dialog(base.get(), nullptr);
    dialog.SetCaption(L"text.Title");
    auto* label = new TLabel(&dialog);
    label->SetParent(&dialog);
    label->SetCaption(L"text.Report");
    dialog.LocalizeAll();
    EXPECT_EQ(dialog.Caption(), L"Title");
    EXPECT_EQ(KeysAsked(), (Strings{"text.Title", "text.Report"}));
}

TEST_F(WindowBases, GuiColorIsHostColourOne)
{
    NumberedColors();
    vcl::Window window(base.get());
    window.ApplyGuiColor(true);
    // NumberedColors starts at 0x100 by default, so host colour 1 is 0x100 + 1 = 0x101.
    EXPECT_EQ(window.Color(), 0x101);
}

TEST_F(WindowBases, FocusControlNeedsAVisibleEnabledPath)
{
    vcl::Window window(base.get());
    window.SetBounds(0, 0, 200, 200);
    auto* panel = new TPanel(&window);
    panel->SetParent(&window);
    auto* hidden = new TEdit(&window);
    hidden->SetParent(panel);
    auto* shown = new TEdit(&window);
    shown->SetParent(&window);
    auto* other = new TEdit(&window);
    other->SetParent(&window);
    auto* disabled = new TEdit(&window);
    disabled->SetParent(&window);
    disabled->SetEnabled(false);
    window.Show();

    // The edit inside keeps its own visible flag; only its parent is hidden, so the check covers
    // the whole path up to the window.
    panel->SetVisible(false);
    TWinControl* before = window.ActiveControl();
    window.FocusControl(hidden);
    EXPECT_EQ(window.ActiveControl(), before) << "an edit inside a hidden panel";
    window.FocusControl(disabled);
    EXPECT_EQ(window.ActiveControl(), before) << "a disabled edit";
    // Showing the window may already have made one of these edits active. Picking the other one
    // makes sure the next check sees a real change.
    TEdit* target = before == shown ? other : shown;
    window.FocusControl(target);
    EXPECT_EQ(window.ActiveControl(), target);
    window.Hide();
    window.FocusControl(nullptr);  // nothing, no failure
}

TEST_F(WindowBases, DialogIsOwnedTopLevelWindow)
{
    TForm hostMain(nullptr);
    auto* ownerControl = new TPanel(&hostMain);
    ownerControl->SetParent(&hostMain);
    // Replaces the fixture's base, which was loaded with a null parent, by one whose main window
    // is hostMain. The dialogs below are built on this new base.
    base = std::make_unique<cpp::PluginBase>(module->Handle(), L"lumora");
    base->on_plugin_load(pluginId, 0, hostMain.Handle());

    // With no control given, the dialog falls back to the main window handed over at load.
    vcl::Dialog byMain(base.get(), nullptr);
    EXPECT_EQ(byMain.ParentWindow(), hostMain.Handle());
    EXPECT_TRUE(byMain.Handle()->isWindow()) << "an owned window, not a child inside the owner";
    vcl::Dialog byControl(base.get(), ownerControl);
    EXPECT_EQ(byControl.ParentWindow(), ownerControl->Handle());
    EXPECT_TRUE(byControl.Handle()->isWindow());

    // A plain form with a parent window becomes a child of it.
    vcl::Window window(base.get());
    // Same parent handle as byControl, but vcl::Window does not clear WS_CHILD as
    // Dialog::CreateParams does, so the result is a child widget.
    window.SetParentWindow(ownerControl->Handle());
    EXPECT_FALSE(window.Handle()->isWindow());
}

class PlacementDialog : public vcl_qd::Dialog {
public:
    // The name has to be set during construction, because the placement is looked up by it
    // afterwards. The bounds are the designed place used when nothing is stored.
    PlacementDialog(cpp::PluginBase* plugin) : vcl_qd::Dialog(plugin, nullptr)
    {
        SetName(L"formPlaced");
        SetBounds(10, 20, 300, 200);
    }
};

TEST_F(WindowBases, DialogPlacementIsRestoredAndSavedByFormName)
{
    QD_windows_config placements;
    // A global pointing at a local object; it is set back to null further down, before placements
    // goes out of scope.
    vcl_qd::windowsConfig = &placements;

    // No stored placement: designed place, then saved on destruction.
    auto* dialog = NewObject<PlacementDialog>(base.get());
    EXPECT_EQ(dialog->BoundsRect(), TRect(10, 20, 310, 220));
    EXPECT_NE(dialog->Position(), poDesigned);
    dialog->SetBounds(40, 50, 320, 240);
    // Destroying the dialog writes its current bounds into placements, under the form name.
    delete dialog;
    QD_window_config* item = find_window_config(&placements, "formPlaced");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((std::vector<int>{item->Left, item->Top, item->Width, item->Height, item->WindowState}),
              (std::vector<int>{40, 50, 320, 240, QD_WS_NORMAL}));

    // Stored: applied after construction, and the form keeps that place.
    item->Width = QD_UNSET;
    dialog = NewObject<PlacementDialog>(base.get());
    // Left 40 and top 50 come from the stored item, the height is the stored 240 and the width the
    // designed 300, which gives right 340 and bottom 290.
    EXPECT_EQ(dialog->BoundsRect(), TRect(40, 50, 340, 290)) << "an unset width stays as designed";
    EXPECT_EQ(dialog->Position(), poDesigned);
    delete dialog;
    // The second dialog updated the entry of the same name instead of adding another.
    EXPECT_EQ(placements.Count(), 1);

    // Without placements nothing is restored or saved.
    vcl_qd::windowsConfig = nullptr;
    dialog = NewObject<PlacementDialog>(base.get());
    EXPECT_EQ(dialog->BoundsRect(), TRect(10, 20, 310, 220));
    delete dialog;
    // The second dialog's destruction replaced QD_UNSET by its actual width of 300; the third,
    // without placements, left the entry alone.
    EXPECT_EQ(item->Width, 300);
}

} // namespace
