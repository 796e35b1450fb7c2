// The window layer of the plugin base: what load sets up and unload takes
// down, the open windows, and colour changes.
#include "windows/localizer.h"
#include "windows/qd_window.h"
#include "windows/update_design.h"
#include "windows/window_layer.h"
#include "tests/windows/window_fixture.h"

#include "platform/dx/units_loader.h"
#include "platform/vcl/stdctrls.h"
#include "qd/grids/column_grid.h"
#include "qd/grids/standard_grid.h"
#include "qd/library_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Loads one library text, so that a test can tell the host's answer from the empty text given
// after unload.
class WindowLayer : public lumora_test::WindowFixture {
protected:
    WindowLayer() { Texts("common.close=Shut\n"); }
};

// A window that reports its colour changes and its deletion.
class WatchedWindow : public vcl::Window {
public:
    // The log is held by reference and written to by the destructor, so it must outlive the
    // window.
    WatchedWindow(cpp::PluginBase* plugin, std::vector<std::string>& log, std::string name)
        : vcl::Window(plugin), log_(log), name_(std::move(name))
    {
    }
    ~WatchedWindow() override { log_.push_back(name_ + " deleted"); }
    // Replaces the base behaviour without calling it: the window only records the mode it was
    // given and keeps its colour.
    void ApplyGuiColor(bool touchMode) override
    {
        log_.push_back(name_ + (touchMode ? " touch" : " mouse"));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(WindowLayer, LoadSetsUpTheLayerAndUnloadTakesItDown)
{
    EXPECT_EQ(vcl_qd::g_updateDesign, nullptr);
    // The flag is static and may still be set from an earlier test; clearing it proves that the
    // load turns it on.
    QD_column_grid::EnableColumnLocalization = false;
    vcl_qd::PluginBase& plugin = LoadedBase();
    EXPECT_TRUE(QD_column_grid::EnableColumnLocalization);
    ASSERT_NE(vcl_qd::g_updateDesign, nullptr);
    ASSERT_NE(vcl_qd::g_localizer, nullptr);
    EXPECT_EQ(vcl_qd::g_localizer->PluginId(), pluginId);
    EXPECT_EQ(vcl_qd::g_updateDesign->PluginId(), pluginId);
    EXPECT_TRUE(TdxUnitsLoader::Initialized());
    EXPECT_EQ(plugin.PluginId(), pluginId) << "the plain base's load ran first";
    EXPECT_EQ(qd_localized_text(Qd_Text::common_close), L"Shut") << "library texts come from the host";

    // Windows built now get the design.
    NumberedColors();
    auto* window = NewObject<vcl_qd::Window>(&plugin);
    // An untagged window takes host colour 0, which is 0x100 here.
    EXPECT_EQ(window->Color(), 0x100);
    std::vector<std::string> log;
    plugin.OpenWindows().insert(window);
    // The unload deletes whatever is in the open-window set, so neither window is deleted by the
    // test itself.
    plugin.OpenWindows().insert(new WatchedWindow(&plugin, log, "watched"));

    plugin.on_plugin_unload();
    EXPECT_EQ(log, (std::vector<std::string>{"watched deleted"}));
    EXPECT_TRUE(plugin.OpenWindows().empty());
    EXPECT_EQ(vcl_qd::g_updateDesign, nullptr);
    EXPECT_EQ(vcl_qd::g_localizer, nullptr);
    EXPECT_FALSE(TdxUnitsLoader::Initialized());
    // The library still calls localization_callback, which answers with an empty text once
    // g_localizer is null.
    EXPECT_EQ(qd_localized_text(Qd_Text::common_close), L"") << "after unload the library's texts are empty";
    plugin.on_plugin_unload();  // an empty set: nothing to delete, no failure
    // With layer empty, the fixture's destructor does not unload once more.
    layer.reset();
}

TEST_F(WindowLayer, ColourChangeRenewsTheSkinThenRecoloursTheWindows)
{
    vcl_qd::PluginBase& plugin = LoadedBase();
    std::vector<std::string> log;
    plugin.OpenWindows().insert(new WatchedWindow(&plugin, log, "a"));
    plugin.OpenWindows().insert(new WatchedWindow(&plugin, log, "b"));
    // The skin before the change, so that the later name shows that Update picked up the new
    // theme.
    EXPECT_EQ(vcl_qd::g_updateDesign->Skin()->Name(), "White2013");

    host.gui.theme = 1;
    host.gui.touchMode = true;
    // The handler sets the grids' touch mode and updates the design before the base recolours the
    // open windows.
    plugin.on_gui_colors_change();
    EXPECT_EQ(vcl_qd::g_updateDesign->Skin()->Name(), "Blue");
    // Sorted so that the check does not depend on the order in which the window set is walked.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a touch", "b touch"}));
    EXPECT_TRUE(QD_standard_grid::touchMode);

    // The same windows go back to mouse mode, which shows that the flag is read from the host on
    // each change and not just switched on.
    log.clear();
    host.gui.touchMode = false;
    plugin.on_gui_colors_change();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a mouse", "b mouse"}));
    EXPECT_FALSE(QD_standard_grid::touchMode);
    // Otherwise the fixture's destructor would delete the windows after the local log is gone, and
    // their destructors would write into it.
    plugin.on_plugin_unload();  // while the log still exists
}

TEST_F(WindowLayer, QdWindowsFollowTheDesignOnColourChanges)
{
    vcl_qd::PluginBase& plugin = LoadedBase();
    NumberedColors();
    auto* window = NewObject<vcl_qd::Window>(&plugin);
    // The tag selects the host colour for the design: tag 2 gives 0x100 + 2 = 0x102.
    window->SetTag(2);
    plugin.OpenWindows().insert(window);
    plugin.on_gui_colors_change();
    EXPECT_EQ(window->Color(), 0x102) << "ApplyGuiColor of a design window applies the design";
}

TEST_F(WindowLayer, DesignWindowsTranslateThroughTheLocaliserFirst)
{
    Texts("one=One\ntwo=Two\n");
    vcl_qd::PluginBase& plugin = LoadedBase();
    // Window and Dialog are both checked, as each has to reach the localiser from its own
    // LocalizeAll.
    for (bool dialog : {false, true}) {
        std::unique_ptr<vcl::Window> window;
        if (dialog)
            window.reset(NewObject<vcl_qd::Dialog>(&plugin, nullptr));
        else
            window.reset(NewObject<vcl_qd::Window>(&plugin));
        // Owned by the window, so it is deleted with it at the end of each round.
        auto* combo = new TComboBox(window.get());
        combo->SetParent(window.get());
        combo->Items()->Add(L"one");
        combo->SetHint(L"two");
        host.log.Clear();
        // The localiser translates only the items of a plain combo box; its hint comes from the
        // general window pass, which is why "one" is asked before "two".
        window->LocalizeAll();
        EXPECT_EQ(combo->Items()->Strings(0), L"One") << dialog;
        EXPECT_EQ(combo->Hint(), L"Two") << dialog;
        // A dialog sends its own caption first, even an empty one.
        EXPECT_EQ(KeysAsked(), dialog ? (std::vector<std::string>{"", "one", "two"})
                                      : (std::vector<std::string>{"one", "two"}));
    }
    // Unloading removes the global localiser, while the plugin object stays usable for building
    // the next window.
    plugin.on_plugin_unload();
    host.log.Clear();
    // A local window that is never put into the open-window set, so it is destroyed here, before
    // the plugin.
    vcl_qd::Window window(&plugin);
    auto* combo = new TComboBox(&window);
    combo->SetParent(&window);
    combo->Items()->Add(L"one");
    window.LocalizeAll();
    EXPECT_EQ(combo->Items()->Strings(0), L"one") << "without a localiser the items stay";
}

} // namespace
