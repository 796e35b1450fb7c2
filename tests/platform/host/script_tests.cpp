// The host's script language, with the real plugin library loaded from its file.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sstream>

#include "platform/host/script.h"
#include "tests/support/host_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

class ScriptTest : public lumora_test::HostFixture {
protected:
    ScriptTest()
    {
        // The plugin's libraries (Qt, ICU, ...) stay loaded for the whole
        // run, as in a host process: some keep memory from their start that
        // the leak checker would report once they were unloaded.
        static void* keep = dlopen(LUMORA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        (void)keep;
    }

    // Runs the lines; answers the output.
    std::string Run(const std::string& lines, bool expectOk = true)
    {
        std::ostringstream out;
        std::istringstream in(lines);
        teskar::Script script(host, out, folder.Path().string());
        EXPECT_EQ(script.Run(in), expectOk) << out.str();
        return out.str();
    }

    lumora_test::TempFolder folder;
    // The plugin keeps its settings under the user's data folder.
    lumora_test::TempFolder userData;
    lumora_test::ScopedEnv dataHome{"XDG_DATA_HOME", userData.Path().string()};
};

TEST_F(ScriptTest, LoadsThePluginLibraryAndTheModel)
{
    std::string out = Run("plugin " LUMORA_PLUGIN_PATH "\nmodel " + lumora_test::SampleModelPath() +
                          "\nselect 1005 1006\nprint selection\nunload\n");
    EXPECT_NE(out.find("plugin 1: interface version 5.52\n  name: Lumora\n  author: Quendal Software s.r.o.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("objects\nselection: 1005 1006\nunloaded 1 plugin\n"), std::string::npos) << out;
    // The plugin asked the pseudo ids when the model came.
    EXPECT_EQ(host.log.Count("get_all_objects_id"), 1u);
    EXPECT_TRUE(host.Plugins().empty());
}

TEST_F(ScriptTest, QueuesAnswersAndFiresEvents)
{
    folder.Write("m.json", R"({"objects": [{"id": 7, "name": "Wall"}]})");
    Run("model m.json\n"
        "answer message yes\nanswer open \"a b.xlsx\"\nanswer progress 1 cancel\n"
        "measure 1 2.5 7\nlanguage de\ntheme 2\ntouch on\n# a comment\n\n");
    EXPECT_EQ(host.dialogs.messageAnswers.front(), teskar::MessageBoxYes);
    ASSERT_TRUE(host.dialogs.openAnswers.front().has_value());
    EXPECT_EQ(host.dialogs.openAnswers.front()->front(), (folder.Path() / "a b.xlsx").wstring());
    EXPECT_TRUE(host.NextProgressAnswer());
    EXPECT_FALSE(host.NextProgressAnswer());
    EXPECT_TRUE(host.NextProgressAnswer());
    EXPECT_EQ(host.measures.list.size(), 1u);
    EXPECT_EQ(host.gui.language, L"de");
    EXPECT_EQ(host.gui.theme, 2);
    EXPECT_TRUE(host.gui.touchMode);
}

// A count of answers costs no memory per answer, and a selection keeps the
// first place of each id.
TEST_F(ScriptTest, LargeCountsAndRepeatedIds)
{
    folder.Write("m.json", R"({"objects": [{"id": 7}, {"id": 8}, {"id": 9}]})");
    Run("model m.json\nanswer progress 2147483647 cancel\nanswer progress 1\nselect 8 7 8 9 7\n");
    EXPECT_EQ(host.dialogs.progressAnswers.size(), 2u);
    EXPECT_EQ(host.dialogs.progressAnswers.front().goOn, 2147483647u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(host.NextProgressAnswer());
    host.dialogs.progressAnswers.front().goOn = 0;
    EXPECT_FALSE(host.NextProgressAnswer());
    EXPECT_TRUE(host.NextProgressAnswer());
    EXPECT_TRUE(host.dialogs.progressAnswers.empty());
    EXPECT_EQ(host.display.selected, (std::vector<std::uint64_t>{8, 7, 9}));
}

TEST_F(ScriptTest, AFailingLineStopsTheScriptAndNamesTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"echo one\nfly away\necho never\n", "error in line 2: unknown command fly"},
        {"model missing.json\n", "error in line 1: "},
        {"select x\n", "not an object id: x"},
        {"click btn_import\n", "no button with the caption of btn_import"},
        {"event on_nothing\n", "unknown event on_nothing"},
        {"echo \"open\n", "unclosed quote"},
        {"plugin no-such-library.so\n", "cannot load the plugin"},
    };
    for (const Case& c : cases) {
        std::string out = Run(c.script, false);
        EXPECT_NE(out.find(c.error), std::string::npos) << c.script << " gave " << out;
        EXPECT_EQ(out.find("never"), std::string::npos);
    }
}

} // namespace
