// The library's shell in a test program that is both host and plugin: the
// exports, the registration order, the callbacks and the error boundary,
// with a small plugin class of the test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/win/module.h"
#include "base/host_api.h"
#include "plugin/plugin_entry.h"
#include "platform/vcl/system.h"
#include "tests/support/host_fixture.h"

namespace {

// The one record the plugin and the tests share: the flags go in before an event, the event lines,
// the button id and the deletion mark come out. It is global because CreatePlugin receives nothing
// but the module, so a test has no other way to hand it over.
struct Seen {
    std::vector<std::string> events;
    bool throwOnSelection = false;
    bool throwBoxedOnSelection = false;
    bool refuseCreation = false;
    bool deleted = false;
    std::int32_t button = 0;
};
Seen g_seen;

// An error that brings its own caption and text, as the control library's
// out of memory does.
class BoxedError : public std::exception, public ErrorBoxText {
public:
    // Differs from BoxText on purpose: if the error boundary fell back to what(), the box would
    // read "bare text" and the test would fail.
    const char* what() const noexcept override { return "bare text"; }
    std::wstring BoxCaption() const override { return L"Library"; }
    std::wstring BoxText() const override { return L"Not enough memory"; }
    bool BoxOnTop() const override { return true; }
};

class TestPlugin : public cpp::PluginBase {
public:
    explicit TestPlugin(HINSTANCE module) : cpp::PluginBase(module, L"test plugin") {}
    // The mark goes into the global, since nothing can be asked of the object once it is deleted.
    ~TestPlugin() override { g_seen.deleted = true; }

    void on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent) override
    {
        // The base runs first, so its get_language and load_texts stand before create_button in
        // the call log; the registration test compares that exact order.
        cpp::PluginBase::on_plugin_load(plugin, flag, parent);
        g_seen.button = create_button(plugin, -1, ClickCallback());
        // The two HostText calls are evaluated before set_button_text is entered. Their order
        // between themselves is unspecified in C++, but both are logged as get_text, so the
        // expected list of names holds either way.
        set_button_text(plugin, g_seen.button, HostText("btn_test"), HostText("btn_test.hint"));
    }
    void on_button_click(std::int32_t button) override { g_seen.events.push_back("click " + std::to_string(button)); }
    void on_gallery_item_context_menu(std::int32_t item) override { g_seen.events.push_back("gallery " + std::to_string(item)); }
    void on_draw_object_click(std::int32_t id) override { g_seen.events.push_back("drawn " + std::to_string(id)); }
    void on_plugin_message(std::int32_t a, std::int32_t b) override
    {
        g_seen.events.push_back("message " + std::to_string(a) + " " + std::to_string(b));
    }
    void on_selection_change() override
    {
        // Both throws come before the event is recorded, so a selection change that fails leaves
        // no "selection" line.
        if (g_seen.throwOnSelection)
            throw std::runtime_error("the selection could not be read");
        if (g_seen.throwBoxedOnSelection)
            throw BoxedError();
        g_seen.events.push_back("selection");
    }
};

} // namespace

// Stands outside the unnamed namespaces because the library's shell has to link to it. The caller
// takes over the object, which is deleted at detach.
cpp::PluginBase* CreatePlugin(HINSTANCE module)
{
    // Throwing here makes the attach itself fail, before there is a plugin object that could
    // handle anything.
    if (g_seen.refuseCreation)
        throw std::bad_alloc();
    return new TestPlugin(module);
}

namespace {

class PluginEntry : public lumora_test::HostFixture {
protected:
    // The record outlives each test, so it is reset before the body runs. A refuseCreation left
    // true, for example, would make the next test's load fail.
    PluginEntry() { g_seen = Seen{}; }
};

TEST_F(PluginEntry, RegistersSixteenEventsThenLoadsThenTheModelEvents)
{
    std::int32_t plugin = LoadInProcessPlugin();
    std::vector<std::string> names = CallNames();
    // Sixteen registrations, seven calls of the load chain, then two last registrations: 25 names.
    // The comparison is exact, so a host call added anywhere in the load has to be added here at
    // its place.
    std::vector<std::string> expected = {
        "on_measure_change", "can_clear_model", "on_model_clear", "on_main_form_close", "on_selection_change",
        "on_hover", "on_draw", "on_draw_object_click", "on_context_menu", "on_gallery_item_context_menu",
        "on_tab_change", "on_tab_sheet_placement", "on_tab_sheet_change", "on_plugin_message",
        "on_property_change", "on_object_list_changed",
        // the load chain of the base and of the test plugin
        "get_language", "load_texts", "load_texts", "create_button", "get_text", "get_text", "set_button_text",
        "on_model_load", "on_save_tkf"};
    EXPECT_EQ(names, expected);
    for (const teskar::Call& call : host.log.Calls())
        EXPECT_EQ(call.args.at(0), std::to_string(plugin)) << call.Text();

    const teskar::PluginDescription& d = host.Plugin(plugin)->description;
    EXPECT_EQ(d.version.major, 5);
    EXPECT_EQ(d.version.minor, 52);
    EXPECT_EQ(d.name, L"test plugin");
    EXPECT_EQ(d.author, L"Quendal");
    EXPECT_EQ(d.web, L"https://www.quendal.com/plugins");
    EXPECT_FALSE(d.hasReserved);
    EXPECT_EQ(d.folder, g_plugin->DataFolder());
}

TEST_F(PluginEntry, VersionIsFiveFiftyTwoWhateverTheHostSays)
{
    LoadInProcessPlugin();
    // Neither pair is 5.52, so a version copied from the host or left unwritten would show. The
    // host's pair is checked afterwards to prove that it is only read.
    viewer::Version hostVersion{9, 1};
    viewer::Version mine{-1, -1};
    get_api_verion(&hostVersion, &mine);
    EXPECT_EQ(mine.major, 5);
    EXPECT_EQ(mine.minor, 52);
    EXPECT_EQ(hostVersion.major, 9);
    EXPECT_EQ(hostVersion.minor, 1);
}

TEST_F(PluginEntry, ClicksAndDrawnObjectsReachThePluginWithTheHostsIds)
{
    LoadInProcessPlugin();
    // Zero is the value the record starts with, so this also proves that on_plugin_load ran and
    // stored the id.
    ASSERT_NE(g_seen.button, 0);
    EXPECT_TRUE(host.ClickButton(g_seen.button));
    host.FireGalleryItemContextMenu(42);
    // A negative id must arrive with its sign, as "drawn -3".
    host.FireDrawObjectClick(-3);
    host.FirePluginMessage(1, 2);
    EXPECT_EQ(g_seen.events, (std::vector<std::string>{"click " + std::to_string(g_seen.button), "gallery 42",
                                                      "drawn -3", "message 1 2"}));
    // The one button is found by its caption, the text of its key.
    EXPECT_NE(host.FindButtonByKey("btn_test"), nullptr);
}

TEST_F(PluginEntry, FixedAnswersOfTheExportsAndCallbacks)
{
    LoadInProcessPlugin();
    EXPECT_EQ(on_drag_enter(1, 2, 3), 0);
    EXPECT_EQ(on_drag_over(-1, 0, 99), 0);
    EXPECT_EQ(on_drop(1, 2, 3, 4), 0);
    EXPECT_EQ(on_model_load_v2(1), 0);
    EXPECT_EQ(on_model_load_v2(0), 0);
    EXPECT_TRUE(host.FireCanClearModel());
    // The host stores the callbacks untyped, so the pointer is cast back to its own type before
    // the call. The plugin's method returns void, so the 1 comes from the library's callback. Id 1
    // is the first plugin loaded.
    auto* message = reinterpret_cast<teskar::PluginMessageCallback>(host.Plugin(1)->callbacks.at(teskar::Api::on_plugin_message));
    EXPECT_EQ(message(5, 6), 1);
}

TEST_F(PluginEntry, ModelLoadKeepsThePseudoIds)
{
    LoadInProcessPlugin();
    // The ids are zero until a model load sets them; the load below must bring exactly the host's
    // two constants.
    EXPECT_EQ(g_plugin->AllObjectsId(), 0u);
    LoadModelJson(R"({"objects": [{"id": 10}]})");
    EXPECT_EQ(g_plugin->AllObjectsId(), teskar::AllObjectsId);
    EXPECT_EQ(g_plugin->SelectionId(), teskar::SelectionId);
}

TEST_F(PluginEntry, AnExceptionInACallbackIsShownAndTheHostGoesOn)
{
    std::int32_t plugin = LoadInProcessPlugin();
    // Two selection changes, the first throwing and the second not: one message box and one
    // recorded event prove that the error stayed inside its callback and that later events still
    // arrive.
    g_seen.throwOnSelection = true;
    host.SetSelection({});
    g_seen.throwOnSelection = false;
    host.SetSelection({});
    EXPECT_EQ(CallTexts("message_box"),
              (std::vector<std::string>{"message_box(" + std::to_string(plugin) +
                                        ", \"test plugin\", \"the selection could not be read\", 16)"}));
    EXPECT_EQ(g_seen.events, (std::vector<std::string>{"selection"}));

    // Without this the first error's box would still be in the log and the next comparison would
    // see two.
    host.log.Clear();
    g_seen.throwBoxedOnSelection = true;
    host.SetSelection({});
    g_seen.throwBoxedOnSelection = false;
    // The error's own caption replaces the plugin's name, and the style is 16 + 262144 = 262160.
    EXPECT_EQ(CallTexts("message_box"),
              (std::vector<std::string>{"message_box(" + std::to_string(plugin) + ", \"Library\", \"Not enough memory\", 262160)"}))
        << "an error box above every window: 16 with MB_TOPMOST";
}

TEST_F(PluginEntry, FreeKeepsThePluginAndDetachDeletesIt)
{
    std::int32_t plugin = LoadInProcessPlugin();
    // Called directly, the export must leave the object alive; the host's unload then reaches the
    // detach that deletes it.
    free_plugin();
    EXPECT_FALSE(g_seen.deleted);
    host.UnloadPlugin(plugin);
    EXPECT_TRUE(g_seen.deleted);
}

TEST_F(PluginEntry, AFailedAttachIsReportedAndRefused)
{
    // Must be set before the load, as CreatePlugin reads it during the attach. The refusal then
    // shows in three places: the load throws, the host lists no plugin, and one box was shown.
    g_seen.refuseCreation = true;
    EXPECT_THROW(LoadInProcessPlugin(), std::runtime_error);
    EXPECT_TRUE(host.Plugins().empty());
    EXPECT_EQ(host.log.Count("message_box"), 1u);
}

} // namespace
