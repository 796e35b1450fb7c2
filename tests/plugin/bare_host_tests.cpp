// A host written from the host interface alone, apart from the project's
// host stand-in: a handful of exported host functions that record what the
// plugin asks, and the library loaded from its file. It must still find
// the plugin's group, its four buttons and its tab sheet.
#include "platform/abi/teskar_api.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>

#include <map>
#include <string>
#include <vector>

namespace {

// Filled in two stages: create_button stores the group, and the setters add the texts and paths
// later. A field whose setter is never called stays empty.
struct Button {
    std::int32_t group = 0;
    std::wstring text, image, smallImage;
};

// The only channel between the exported functions and the test: the plugin's calls write here and
// the test reads it after loading. Handles given to the plugin are positions in these vectors
// counted from one.
struct Seen {
    std::vector<std::wstring> groups;
    std::vector<Button> buttons;
    std::vector<std::wstring> tabSheets;
    std::int32_t activeTabSheet = 0;
    std::wstring language;
} g_seen;

// The host owns its texts for as long as it runs, one for each key.
std::map<std::string, std::wstring> g_texts;

} // namespace

// C linkage keeps the names unmangled and default visibility keeps them exported, so the loaded
// library can find them by name in the test program.
#define BARE_HOST_EXPORT extern "C" __attribute__((visibility("default")))

BARE_HOST_EXPORT const wchar_t* get_language(std::int32_t) { return L"en"; }
BARE_HOST_EXPORT std::uint8_t load_texts(std::int32_t, const wchar_t* path)
{
    g_seen.language = path ? path : L"";
    return 1;
}
// Every key is its own text.
BARE_HOST_EXPORT const wchar_t* get_text(std::int32_t, const char* key)
{
    // References into a std::map stay valid while other keys are added, so a pointer returned
    // earlier still holds when the plugin asks for further texts.
    std::wstring& text = g_texts[key];
    text.assign(key, key + std::char_traits<char>::length(key));
    return text.c_str();
}
BARE_HOST_EXPORT std::int32_t create_group(std::int32_t, std::int32_t, const wchar_t* caption)
{
    g_seen.groups.push_back(caption ? caption : L"");
    // The size after the insertion is the new handle: the first group gets 1.
    return static_cast<std::int32_t>(g_seen.groups.size());
}
BARE_HOST_EXPORT std::int32_t create_button(std::int32_t, std::int32_t group, teskar::ClickCallback)
{
    g_seen.buttons.push_back(Button{group, {}, {}, {}});
    return static_cast<std::int32_t>(g_seen.buttons.size());
}
BARE_HOST_EXPORT void set_button_text(std::int32_t, std::int32_t button, const wchar_t* text, const wchar_t*)
{
    // Handle 1 is element 0. The checked access throws for a handle that was never given out,
    // rather than writing outside the vector.
    g_seen.buttons.at(static_cast<size_t>(button - 1)).text = text ? text : L"";
}
BARE_HOST_EXPORT void set_button_image(std::int32_t, std::int32_t button, const wchar_t* path)
{
    g_seen.buttons.at(static_cast<size_t>(button - 1)).image = path ? path : L"";
}
BARE_HOST_EXPORT void set_button_small_image(std::int32_t, std::int32_t button, const wchar_t* path)
{
    g_seen.buttons.at(static_cast<size_t>(button - 1)).smallImage = path ? path : L"";
}
BARE_HOST_EXPORT std::int32_t create_tab_sheet(std::int32_t, const wchar_t* caption, std::uint8_t)
{
    g_seen.tabSheets.push_back(caption ? caption : L"");
    return static_cast<std::int32_t>(g_seen.tabSheets.size());
}
BARE_HOST_EXPORT void activate_tab_sheet(std::int32_t, std::int32_t sheet) { g_seen.activeTabSheet = sheet; }

namespace {

template <class F>
F* Export(void* library, const char* name)
{
    // Gives null for a name the library does not export; the caller asserts on all five pointers
    // before using them.
    return reinterpret_cast<F*>(dlsym(library, name));
}

std::wstring FileName(const std::wstring& path)
{
    // Without a slash the search gives npos, and adding one wraps it to 0, so the whole text is
    // returned.
    return path.substr(path.find_last_of(L'/') + 1);
}

TEST(BareHost, FindsTheGroupFourButtonsAndTheTabSheet)
{
    // The plugin keeps its settings under the user's data folder: a
    // temporary one here.
    char folder[] = "/tmp/lumora-bare-host-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Set before the library is loaded, so that code running during loading already sees the
    // temporary folder.
    setenv("XDG_DATA_HOME", folder, 1);
    // RTLD_NOW resolves the library's functions at once, so a host function missing above fails
    // here, with dlerror naming it, and not in the middle of a later call.
    void* library = dlopen(LUMORA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto* entry = Export<teskar::plugin::DllEntryPoint>(library, "DllEntryPoint");
    // The spelling of this name is part of the interface; the string must match the exported
    // symbol exactly.
    auto* version = Export<teskar::plugin::get_api_verion>(library, "get_api_verion");
    auto* info = Export<teskar::plugin::get_plugin_info>(library, "get_plugin_info");
    auto* load = Export<teskar::plugin::on_plugin_load>(library, "on_plugin_load");
    auto* unload = Export<teskar::plugin::on_plugin_unload>(library, "on_plugin_unload");
    ASSERT_TRUE(entry && version && info && load && unload);

    ASSERT_TRUE(entry(library, teskar::DLL_PROCESS_ATTACH, nullptr));
    const viewer::Version host{5, 52};
    viewer::Version plugin;
    version(&host, &plugin);
    EXPECT_EQ(plugin.major, 5);
    EXPECT_EQ(plugin.minor, 52);
    viewer::PluginInfo record;
    info(&record);
    EXPECT_EQ(std::wstring(record.name), L"Lumora");
    ASSERT_NE(record.reserved, nullptr);
    load(7, 0, nullptr);

    EXPECT_EQ(FileName(g_seen.language), L"lang.en");
    // get_text answers with the key itself, so captions are compared as keys and the test does not
    // depend on a translation.
    EXPECT_EQ(g_seen.groups, std::vector<std::wstring>{L"ribbon_group"});
    ASSERT_EQ(g_seen.buttons.size(), 4u);
    const struct {
        std::int32_t group;
        const wchar_t* text;
        const wchar_t* image;
        const wchar_t* smallImage;
    } expected[] = {{1, L"btn_import", L"import_32.png", L"import_16.png"},
                    {1, L"btn_measure", L"measure_32.png", L"measure_16.png"},
                    {-1, L"btn_lumora", L"", L"Lumora_16.png"},
                    {1, L"btn_report", L"report_32.png", L"report_16.png"}};
    // Buttons are matched by order of creation. The third is expected with group -1 and no large
    // image, unlike its neighbours in group 1.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g_seen.buttons[i].group, expected[i].group) << i;
        EXPECT_EQ(g_seen.buttons[i].text, expected[i].text) << i;
        EXPECT_EQ(g_seen.buttons[i].image.empty() ? L"" : FileName(g_seen.buttons[i].image), expected[i].image) << i;
        EXPECT_EQ(FileName(g_seen.buttons[i].smallImage), expected[i].smallImage) << i;
    }
    EXPECT_EQ(g_seen.tabSheets, std::vector<std::wstring>{L"Lumora"});
    EXPECT_EQ(g_seen.activeTabSheet, 1);

    // Teardown mirrors the start: unload, detach, then close the library. The folder goes last
    // because the plugin may use its settings there until then.
    unload();
    EXPECT_TRUE(entry(library, teskar::DLL_PROCESS_DETACH, nullptr));
    dlclose(library);
    std::filesystem::remove_all(folder);
}

} // namespace
