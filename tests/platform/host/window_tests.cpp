// The teskar program with its window, driven by scripts as a user drives it:
// the test plugin's ribbon button with its picture, the model in the view,
// the tab sheet's panel at the placement size, selection by clicks, the
// context menu, a modal form answered by queued actions, a posted message
// between two lines, and the failures a script must report instead of
// hanging. Offscreen, or on an X server when LUMORA_WINDOW_TEST_X is set.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool OnXServer()
{
    return std::getenv("LUMORA_WINDOW_TEST_X") != nullptr;
}

struct Outcome {
    std::string output;
    int status = -1;
};

class HostWindow : public ::testing::Test {
protected:
    HostWindow()
    {
        folder_ = fs::temp_directory_path() / ("teskar-window-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    ~HostWindow() override { fs::remove_all(folder_); }

    // Runs teskar on the script; never longer than two minutes.
    Outcome Teskar(const std::string& script, const std::string& scriptName = "test.teskar")
    {
        fs::path path = folder_ / scriptName;
        std::ofstream(path) << script;
        return TeskarOn(path.string());
    }

    // arguments: the program's own before the script, as a user gives them.
    Outcome TeskarOn(const std::string& scriptPath, const std::string& arguments = "")
    {
        std::string command = std::string("env PLUGIN=") + LUMORA_WINDOW_TEST_PLUGIN + " MODEL=" + LUMORA_SAMPLE_MODEL +
                              " OUT=" + folder_.string() +
                              (OnXServer() ? " QT_QPA_PLATFORM=xcb " : " QT_QPA_PLATFORM=offscreen ") +
                              "timeout 120 " + LUMORA_TESKAR_PATH + " " + arguments + " --script " + scriptPath +
                              (OnXServer() ? " --show" : "") + " 2>&1";
        Outcome run;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, got);
        int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path folder_;
};

// The first match of a pattern in the text, its groups as numbers.
std::vector<int> Numbers(const std::string& text, const std::string& pattern)
{
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern)))
        return {};
    std::vector<int> numbers;
    for (std::size_t i = 1; i < match.size(); ++i)
        numbers.push_back(std::stoi(match[i]));
    return numbers;
}

// Pixels in a rectangle of the picture that satisfy the test.
template <class Test>
int Count(const QImage& image, int x, int y, int w, int h, Test test)
{
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            count += test(image.pixel(i, j)) ? 1 : 0;
    return count;
}

// Text a appears in the output before text b.
::testing::AssertionResult Before(const std::string& out, const std::string& a, const std::string& b)
{
    std::size_t at = out.find(a), bt = out.find(b);
    if (at == std::string::npos || bt == std::string::npos || at >= bt)
        return ::testing::AssertionFailure() << "\"" << a << "\" is not before \"" << b << "\" in\n" << out;
    return ::testing::AssertionSuccess();
}

const char* const MainScript = R"(plugin ${PLUGIN}
model ${MODEL}
print layout
grab ${OUT}/main.png
click-object 1005
echo == after the click
print selection
click-object 1010 ctrl
print selection
right-click-object 1006
print menu
menu Mark
answer modal press AnswerEdit
answer modal type "Area"
answer modal click-cell 2 1
answer modal print windows
answer modal press OK
press Ask
echo == after the form
resize 900 640
print layout
close
)";

TEST_F(HostWindow, APluginsButtonsSheetAndFormsWorkAsForAUser)
{
    Outcome run = Teskar(MainScript);
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    EXPECT_NE(out.find("plugin: loaded with a main window"), std::string::npos) << out;

    // The ribbon shows the button with its large picture.
    std::vector<int> button = Numbers(out, "button \\d+ \"Ask\" (\\d+),(\\d+) (\\d+)x(\\d+) picture 32x32");
    ASSERT_EQ(button.size(), 4u) << out;
    QImage main((folder_ / "main.png").string().c_str());
    ASSERT_FALSE(main.isNull());
    int picture = Count(main, button[0], button[1], button[2], button[3],
                        [](QRgb c) { return qRed(c) == 224 && qGreen(c) == 48 && qBlue(c) == 144; });
    EXPECT_GT(picture, 28 * 28 - 8 * 8 - 40) << "the picture's colour in the button";

    // The view shows the model: most of its middle is not the background.
    std::vector<int> view = Numbers(out, "view (\\d+),(\\d+) (\\d+)x(\\d+)");
    ASSERT_EQ(view.size(), 4u) << out;
    int cx = view[0] + view[2] / 4, cy = view[1] + view[3] / 4;
    int drawn = Count(main, cx, cy, view[2] / 2, view[3] / 2, [](QRgb c) { return (c & 0xFFFFFF) != 0xF0F0F0; });
    EXPECT_GT(drawn, view[2] * view[3] / 4 / 2) << "model pixels in the middle of the view";

    // The tab sheet came to the front first, then its placement: the
    // panel fills the page, in the panel's colour.
    EXPECT_TRUE(Before(out, "plugin: tab sheet 1 to the front", "plugin: placement "));
    std::vector<int> page = Numbers(out, "tab sheet 1 page (\\d+)x(\\d+) \\(front\\)");
    ASSERT_EQ(page.size(), 2u) << out;
    EXPECT_NE(out.find("plugin: placement " + std::to_string(page[0]) + "x" + std::to_string(page[1]) + " on a page"),
              std::string::npos) << out;
    EXPECT_EQ(Numbers(out, "SheetPanel 0,0 (\\d+)x(\\d+)"), page) << out;
    std::vector<int> side = Numbers(out, "side panel (\\d+),(\\d+) (\\d+)x(\\d+)");
    ASSERT_EQ(side.size(), 4u);
    int green = Count(main, side[0], side[1], side[2], side[3],
                      [](QRgb c) { return qRed(c) == 0x20 && qGreen(c) == 0xA0 && qBlue(c) == 0x60; });
    EXPECT_GT(green, page[0] * page[1] * 9 / 10) << "the panel on the page";

    // Clicks select; Ctrl adds; the message posted on the change runs
    // after the line and before the next one.
    EXPECT_TRUE(Before(out, "plugin: selection changed", "plugin: posted message ran, 1 selected"));
    EXPECT_TRUE(Before(out, "plugin: posted message ran, 1 selected", "== after the click"));
    EXPECT_TRUE(Before(out, "== after the click\nselection: 1005\n", "selection: 1005 1010\n"));

    // The right click selects the object and lists the plugin's context button.
    EXPECT_NE(out.find("selection: 1005 1010\n"), std::string::npos);
    EXPECT_NE(out.find("menu:\n  Zoom to selection\n  Hide selection\n  Show all\n  ---\n  Mark (picture)\n"),
              std::string::npos) << out;
    EXPECT_TRUE(Before(out, "  Mark (picture)", "plugin: context button clicked"));

    // The modal form answered by the queued lines, inside its own loop.
    EXPECT_NE(out.find("window \"Question\""), std::string::npos) << out;
    EXPECT_TRUE(Before(out, "window \"Question\"", "plugin: form closed with 1, text \"Area\", grid row 2 column 1"));
    EXPECT_TRUE(Before(out, "plugin: form closed with 1", "== after the form"));

    // Resizing the window places the sheet again at its new size.
    std::string after = out.substr(out.find("== after the form"));
    std::vector<int> resized = Numbers(after, "tab sheet 1 page (\\d+)x(\\d+) \\(front\\)");
    ASSERT_EQ(resized.size(), 2u) << after;
    EXPECT_NE(resized, page);
    EXPECT_NE(after.find("plugin: placement " + std::to_string(resized[0]) + "x" + std::to_string(resized[1])),
              std::string::npos) << after;
    EXPECT_EQ(Numbers(after, "SheetPanel 0,0 (\\d+)x(\\d+)"), resized) << after;
    EXPECT_NE(after.find("main window closed"), std::string::npos);
}

// Every kind of modal window opened from the Tools window gives the
// activation back to it when it closes, with the focus on the edit that
// had it, where typing goes on; one opened from the main window gives it
// back to the main window.
TEST_F(HostWindow, AClosedModalWindowActivatesTheWindowThatOpenedIt)
{
    const std::string script = R"(plugin ${PLUGIN}
press Tools
answer modal press OK
press Question
echo == after the form
print windows
type "1"
print control FirstEdit Tools
answer modal press OK
press Message
echo == after the message box
print windows
type "2"
print control FirstEdit Tools
answer modal press Cancel
press Save
echo == after the save dialog
print windows
type "3"
print control FirstEdit Tools
answer modal menu One
press Menu
echo == after the menu
print windows
type "4"
print control FirstEdit Tools
press Count
echo == after the progress dialog
print windows
type "5"
print control FirstEdit Tools
press ToolsCombo
keys Down
keys Return
echo == after the drop-down list
print windows
print control ToolsCombo Tools
answer modal press OK
press Ask Teskar
echo == after the main window's form
print windows
)";
    Outcome run = Teskar(script);
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    // What the user types after each one goes on in the edit.
    struct After {
        const char* window;
        const char* text;
    } afters[] = {{"form", "1"}, {"message box", "12"}, {"save dialog", "123"}, {"menu", "1234"},
                  {"progress dialog", "12345"}};
    for (const After& after : afters) {
        std::string part = out.substr(out.find(std::string("== after the ") + after.window));
        part = part.substr(0, part.find("\n==", 1));
        EXPECT_NE(part.find("window \"Tools\" QWidget ToolsForm 404x261 (active)"), std::string::npos)
            << after.window << "\n" << part;
        EXPECT_NE(part.find("control FirstEdit: \"" + std::string(after.text) + "\" enabled visible focused"),
                  std::string::npos) << after.window << "\n" << part;
    }
    const std::string list = out.substr(out.find("== after the drop-down list"));
    EXPECT_NE(list.find("window \"Tools\" QWidget ToolsForm 404x261 (active)"), std::string::npos) << list;
    EXPECT_NE(list.find("control ToolsCombo: \"Green\" enabled visible"), std::string::npos) << list;
    const std::string last = out.substr(out.find("== after the main window's form"));
    EXPECT_NE(last.find("window \"Teskar\" QMainWindow teskar-main-window 1100x720 (active)"), std::string::npos) << last;
    EXPECT_EQ(last.find("ToolsForm 404x261 (active)"), std::string::npos) << last;
}

// The pages change by a click on a tab (the host's press finds a tab by
// its caption), by Ctrl+Tab and Ctrl+Shift+Tab, each asking OnChanging
// first; the focus on the old page goes to the new one. A refused change
// keeps the page. The toggle stays down until pressed again; click-at
// clicks a point of the window.
TEST_F(HostWindow, PagesTogglesAndPointsAnswerTheMouseAndKeys)
{
    const std::string script = R"(plugin ${PLUGIN}
press Tools
print control First
print control Second
press Second
print control Second
print control SecondEdit
print control FirstEdit Tools
keys Ctrl+Tab
print control First
print control FirstEdit Tools
keys Ctrl+Shift+Tab
print control Second
echo == keeping the page
press "Keep the page"
print control KeepPage
press First
keys Ctrl+Tab
print control Second
press Toggle
print control ToggleButton
press Toggle
print control ToggleButton
press "Keep the page"
click-at 20 10 Tools
print control First
print control FirstEdit
)";
    Outcome run = Teskar(script);
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    EXPECT_NE(out.find("control First: \"First\" enabled visible unfocused selected\n"
                       "control Second: \"Second\" enabled visible unfocused\n"
                       "plugin: page changing\n"
                       "plugin: page changed to Second\n"
                       "control Second: \"Second\" enabled visible unfocused selected\n"
                       "control SecondEdit: \"\" enabled visible focused\n"
                       "control FirstEdit: \"\" enabled hidden unfocused\n"
                       "plugin: page changing\n"
                       "plugin: page changed to &First\n"
                       "control First: \"First\" enabled visible unfocused selected\n"
                       "control FirstEdit: \"\" enabled visible focused\n"
                       "plugin: page changing\n"
                       "plugin: page changed to Second\n"
                       "control Second: \"Second\" enabled visible unfocused selected\n"),
              std::string::npos) << out;
    const std::string kept = out.substr(out.find("== keeping the page"));
    EXPECT_NE(kept.find("control KeepPage: \"Keep the page\" enabled visible unfocused checked\n"
                        "plugin: page change refused\n"
                        "plugin: page change refused\n"
                        "control Second: \"Second\" enabled visible unfocused selected\n"
                        "control ToggleButton: \"Toggle\" enabled visible unfocused down\n"
                        "control ToggleButton: \"Toggle\" enabled visible unfocused up\n"
                        "plugin: page changing\n"
                        "plugin: page changed to &First\n"
                        "control First: \"First\" enabled visible unfocused selected\n"
                        "control FirstEdit: \"\" enabled visible focused\n"),
              std::string::npos) << kept;
}

TEST_F(HostWindow, ScriptsFailClearlyInsteadOfHanging)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        // No queued action left while the form is open: the script fails with its caption.
        {"plugin ${PLUGIN}\npress Ask\necho never\n",
         "the window \"Question\" is still open and no queued action is left for it"},
        {"plugin ${PLUGIN}\nanswer modal press Nothing\npress Ask\necho never\n",
         "in the window \"Question\": nothing named or captioned \"Nothing\""},
        {"press Nowhere\necho never\n", "error in line 1: nothing named or captioned \"Nowhere\""},
        {"menu Mark\necho never\n", "error in line 1: no menu is open"},
        {"keys \"Ctrl+Nokey\"\necho never\n", "not a key sequence: Ctrl+Nokey"},
        {"click-cell 1 1\necho never\n", "error in line 1: no grid to click"},
        {"model ${MODEL}\nclick-object 99999\necho never\n", "the object 99999 does not show in the view"},
    };
    for (const Case& c : cases) {
        Outcome run = Teskar(c.script);
        EXPECT_EQ(run.status, 1) << c.script << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.script << " gave\n" << run.output;
        EXPECT_EQ(run.output.find("never"), std::string::npos) << run.output;
    }
}

// The progress dialog's Cancel stops the task; without it the task runs
// to its end.
TEST_F(HostWindow, TheProgressDialogCancels)
{
    Outcome run = Teskar("plugin ${PLUGIN}\npress Count\nanswer modal wait 20\nanswer modal press Cancel\npress Count\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Before(run.output, "plugin: counted to 1000\n", "progress bar -> cancelled\n"));
    std::vector<int> cancelled = Numbers(run.output, "cancelled\n[^\n]*\nplugin: counted to (\\d+)");
    ASSERT_EQ(cancelled.size(), 1u) << run.output;
    EXPECT_LT(cancelled[0], 1000);
}

// The properties a command writes are told to the plugins once, after it.
TEST_F(HostWindow, PropertiesWrittenByACommandRaiseOnePropertyChangeAfterIt)
{
    Outcome run = Teskar("plugin ${PLUGIN}\nmodel ${MODEL}\npress Write\necho next line\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Before(run.output, "plugin: wrote two properties\n", "plugin: properties changed\n")) << run.output;
    EXPECT_TRUE(Before(run.output, "plugin: properties changed\n", "next line\n")) << run.output;
    std::size_t first = run.output.find("properties changed");
    EXPECT_EQ(run.output.find("properties changed", first + 1), std::string::npos) << "one event for both";
}

// The model and the plugins named on the command line are the host's own
// options: Qt takes none of them for one of its own.
TEST_F(HostWindow, TheCommandLineOpensTheModelAndLoadsThePlugin)
{
    fs::path script = folder_ / "ribbon.teskar";
    std::ofstream(script) << "print ribbon\n";
    Outcome run = TeskarOn(script.string(), std::string(LUMORA_SAMPLE_MODEL) + " --plugin " + LUMORA_WINDOW_TEST_PLUGIN);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("plugin: loaded with a main window"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Test tools"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("No such plugin"), std::string::npos) << run.output;
}

TEST_F(HostWindow, AFolderIsNoScript)
{
    Outcome run = TeskarOn(folder_.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("is a folder, not a file"), std::string::npos) << run.output;
}

// A model that fails to load through the window's Open command leaves the
// loaded one and says why in a message box; closing asks the plugins.
TEST_F(HostWindow, AFailedOpenKeepsTheModel)
{
    std::ofstream(folder_ / "broken.json") << "{\"objects\": [";
    Outcome run = Teskar("model ${MODEL}\nanswer open broken.json\npress Open\nprint selection\nclick-object 1005\n"
                     "print selection\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("message box [Teskar] The model could not be opened.\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("broken.json: not valid JSON"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("selection: 1005\n"), std::string::npos) << run.output;
}

} // namespace
