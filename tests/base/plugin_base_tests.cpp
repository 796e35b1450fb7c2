// The plugin base: folders worked out from the library's file name, language
// loading with its fallback, texts by key.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/win/module.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "tests/support/host_fixture.h"

namespace {

using lumora_test::TempFolder;
using lumora_test::TestModule;

// Tests share the in-process host of the fixture and a temporary folder that stands for the
// plugin's install folder. Language files go into its lumora_data subfolder before LoadBase runs,
// because loading the plugin is what reads them.
class PluginBaseTest : public lumora_test::HostFixture {
protected:
    PluginBaseTest() { BindPluginSide(); }

    // A base plugin of a library lumora.so in the temporary folder, loaded
    // by the host with the given language code.
    std::unique_ptr<cpp::PluginBase> LoadBase(const wchar_t* language)
    {
        // Kept in a member because the returned plugin was built on this handle and is used after
        // LoadBase ends.
        module.emplace(folder.Path(), "lumora.so");
        std::int32_t id = host.LoadPlugin(nullptr, {});
        // The language must be set before on_plugin_load, which chooses the language file by it.
        host.gui.language = language;
        auto plugin = std::make_unique<cpp::PluginBase>(module->Handle(), L"lumora");
        plugin->on_plugin_load(id, 0, nullptr);
        return plugin;
    }

    // Declared before the module, so it is destroyed after it and the library's folder outlasts
    // the library.
    TempFolder folder;
    std::optional<TestModule> module;
};

TEST_F(PluginBaseTest, DataFolderFollowsTheLibraryFileName)
{
    // Only the last extension is cut, so "a.b.dll" gives "a.b"; a name without a dot is used
    // whole.
    struct Case {
        const char* file;
        const wchar_t* dataFolder;
        const wchar_t* baseName;
    } cases[] = {
        {"lumora.so", L"lumora_data", L"lumora"},
        {"a.b.dll", L"a.b_data", L"a.b"},
        {"plugin", L"plugin_data", L"plugin"},
    };
    for (const Case& c : cases) {
        TestModule module(folder.Path(), c.file);
        // The plugin name "x" matches none of the files, so a folder built from the name instead
        // of the file would fail the checks below.
        cpp::PluginBase plugin(module.Handle(), L"x");
        EXPECT_EQ(plugin.DataFolderName(), c.dataFolder) << c.file;
        EXPECT_EQ(cpp::ModuleFileName(module.Handle()), std::wstring(c.file, c.file + strlen(c.file)));
        EXPECT_EQ(cpp::ModuleFolder(module.Handle()), folder.Path().wstring());
        EXPECT_EQ(plugin.DataFolder(), folder.Path().wstring() + L"/" + c.dataFolder + L"/") << c.file;
        EXPECT_EQ(plugin.DataPath(L"lang.en"), plugin.DataFolder() + L"lang.en");
        // A null file name gives the folder itself, with its closing slash.
        EXPECT_EQ(plugin.DataPath(nullptr), plugin.DataFolder());
        std::wstring tail = std::wstring(L"/Teskar/plugins/") + c.baseName + L"/";
        EXPECT_EQ(plugin.UserFolder(), cpp::AppDataFolder(true) + tail) << c.file;
        EXPECT_EQ(plugin.CommonFolder(), cpp::AppDataFolder(false) + tail) << c.file;
    }
}

TEST_F(PluginBaseTest, MissingLanguageFallsBackToEnglish)
{
    // With just the English file present, the load of lang.de fails and the fallback has something
    // to find.
    folder.Write("lumora_data/lang.en", "btn_import=Import\n");
    std::unique_ptr<cpp::PluginBase> loaded = LoadBase(L"de");
    cpp::PluginBase& plugin = *loaded;
    std::wstring data = plugin.DataFolder();
    EXPECT_EQ(host.log.Named("load_texts").size(), 2u);
    // The order matters: the host's language is tried first, English second.
    EXPECT_EQ(host.log.Named("load_texts")[0].args[1], teskar::Arg((data + L"lang.de").c_str()));
    EXPECT_EQ(host.log.Named("load_texts")[1].args[1], teskar::Arg((data + L"lang.en").c_str()));
    EXPECT_STREQ(plugin.HostText("btn_import"), L"Import");
    EXPECT_EQ(plugin.LocalizedText("btn_import"), L"Import");
    EXPECT_STREQ(plugin.HostText("not.there"), L"not.there"); // the host's answer, unchanged
}

TEST_F(PluginBaseTest, MissingEnglishIsTriedTwice)
{
    // No language file is written, so the load of lang.en fails. The fallback then asks for the
    // same path again, which is why both calls carry equal arguments.
    std::unique_ptr<cpp::PluginBase> plugin = LoadBase(L"en");
    std::vector<teskar::Call> loads = host.log.Named("load_texts");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].args, loads[1].args);
    EXPECT_EQ(loads[0].args[1], teskar::Arg(plugin->DataPath(L"lang.en").c_str()));
}

TEST_F(PluginBaseTest, FoundLanguageIsLoadedOnce)
{
    folder.Write("lumora_data/lang.cs", "btn_import=Importovat\n");
    std::unique_ptr<cpp::PluginBase> plugin = LoadBase(L"cs");
    // One call shows that a successful load does not go on to lang.en.
    EXPECT_EQ(host.log.Count("load_texts"), 1u);
    EXPECT_STREQ(plugin->HostText("btn_import"), L"Importovat");
}

TEST_F(PluginBaseTest, BeforeLoadingHostCallsCarryPluginIdZero)
{
    TestModule module(folder.Path(), "lumora.so");
    // on_plugin_load is not called here, so the plugin has not been given an id yet.
    cpp::PluginBase plugin(module.Handle(), L"lumora");
    // Drops earlier calls, so that the list compared below holds just what the text lookups cause.
    host.log.Clear();
    EXPECT_EQ(plugin.LocalizedText("btn_import"), L""); // no plugin 0 in the host: a null answer
    EXPECT_STREQ(plugin.HostText(nullptr), L"");
    // There is one entry for two lookups: the null key was answered with an empty text without
    // asking the host.
    EXPECT_EQ(CallTexts("get_text"), (std::vector<std::string>{"get_text(0, \"btn_import\")"}));
    viewer::PluginInfo info;
    plugin.get_plugin_info(&info);
    EXPECT_STREQ(info.name, L"lumora");
    EXPECT_STREQ(info.contact, L"plugins@quendal.com");
    EXPECT_EQ(info.reserved, nullptr);
    EXPECT_EQ(info.folder, plugin.DataFolder());
}

} // namespace
