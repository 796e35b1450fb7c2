// The settings component over its XML file, its reload for the plugin
// object, and the interface helpers.
#include "data/settings.h"
#include "tests/support/child_process.h"
#include "tests/support/source_tree.h"

#include "platform/vcl/sysutils.h"
#include "platform/win/message_box.h"
#include "platform/win/shell.h"
#include "base/interface_helpers.h"
#include "plugin/plugin_entry.h"
#include "report/exporter.h"
#include "tests/support/host_fixture.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>

// The plugin objects of these tests are made by the tests.
cpp::PluginBase* CreatePlugin(HINSTANCE)
{
    return nullptr;
}

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so it can be compared with what was written. A file that
// cannot be opened gives an empty string, not an error, so callers check for emptiness where that
// matters.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The next search starts one character after the last hit, so overlapping hits count too: "aa"
    // is found twice in "aaa". Searching for "<Property" passes over closing tags, since those
    // have a slash after the bracket.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Points the data folder at a temporary one for the length of a test, so that the settings path
// leads into it and the user's own settings stay out of play.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        // The value is copied at once, because the setenv call below may invalidate the pointer
        // getenv returned.
        saved = old ? old : "";
        // Kept apart from the text, since a variable that was set but empty and one that was not
        // set both leave an empty string in saved.
        had = old != nullptr;
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        file = folder.Path() / "Quendal" / "lumora" / "settings.xml";
    }
    // Puts the environment back for the tests that follow in the same process: the old value if
    // there was one, otherwise no variable at all.
    void TearDown() override
    {
        if (had)
            setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Creating the object reads the file, and destroying it saves. The tests therefore call
    // reset() before they look at the file or open it again.
    std::unique_ptr<Settings> Open() { return std::unique_ptr<Settings>(NewObject<Settings>(file.wstring())); }

    // Every option, one line, for comparing whole settings.
    static std::string Dump(const Settings& s)
    {
        // The 18 switches come first as one run of 0 and 1, in the order of the list below, then
        // the numbers, then the sizes of the two collections. A new option has to be added here
        // and in both expected strings, or the tests will not notice it.
        std::string out;
        for (bool b : {s.filterCaseSensitive, s.filterWholeWords, s.filterHighlightResults, s.usePropertySets,
                       s.showAvailableProperties, s.panelOptionsVisible, s.singleLine, s.singleLineProperty, s.autoSelect,
                       s.propertyWindowSortAscending, s.previewDistinct, s.previewAddColumnCount, s.previewExtraSpacing,
                       s.previewSummaryOnTop, s.previewAddView, s.previewViewsOnSeparateSheet, s.previewUseUserColors,
                       s.previewUseThemeColors})
            out += b ? '1' : '0';
        out += " " + std::to_string(s.expandLevel) + " " + std::to_string(s.propertyWindowSortColumn) + " " +
               std::to_string(s.previewTheme) + " " + std::to_string(s.previewViewType) + " colors " +
               std::to_string(s.customColors()->Count()) + " windows " + std::to_string(s.windowsGeometry()->Count());
        return out;
    }

    lumora_test::TempFolder folder;
    fs::path file;
    std::string saved;
    bool had = false;
};

// Read by position: the third digit, 1, is filterHighlightResults, and "8 1 0 4" is expand level
// 8, sort column 1, theme 0 and view type 4. Both collections start empty.
const std::string Defaults = "001101110101010011 8 1 0 4 colors 0 windows 0";

TEST_F(SettingsFile, FirstStartGivesTheDefaultsAndSavesNoValue)
{
    EXPECT_EQ(SettingsFilePath(), file.wstring());
    auto settings = Open();
    EXPECT_EQ(Dump(*settings), Defaults);
    // Destroying the settings writes the file, even though nothing was changed.
    settings.reset();
    const std::string text = ReadText(file);
    EXPECT_FALSE(text.empty());
    // The file exists but holds no property element, because a value equal to its default is left
    // out.
    EXPECT_EQ(Count(text, "<Property"), 0u) << text;
}

// Changes every option that Dump prints away from its default, so a value that is lost on saving
// or loading comes back as the default and shows up as a difference in the string.
TEST_F(SettingsFile, EveryOptionSurvivesARestart)
{
    auto settings = Open();
    settings->filterCaseSensitive = true;
    settings->filterWholeWords = true;
    settings->filterHighlightResults = false;
    settings->usePropertySets = false;
    settings->showAvailableProperties = true;
    settings->panelOptionsVisible = false;
    settings->singleLine = false;
    settings->singleLineProperty = false;
    settings->autoSelect = true;
    settings->expandLevel = 3;
    settings->propertyWindowSortColumn = 0;
    settings->propertyWindowSortAscending = false;
    settings->customColors()->Add(L"ColorA=00FF00");
    settings->previewDistinct = true;
    settings->previewAddColumnCount = false;
    settings->previewExtraSpacing = true;
    settings->previewSummaryOnTop = false;
    settings->previewTheme = Orange;
    settings->previewAddView = true;
    settings->previewViewType = Facades;
    settings->previewViewsOnSeparateSheet = true;
    settings->previewUseUserColors = false;
    settings->previewUseThemeColors = false;
    // A local collection with one entry, handed over by address to find out what the settings do
    // with it.
    QD_windows_config placements;
    auto* placement = static_cast<QD_window_config*>(placements.Add());
    placement->Id = "TformExport";
    placement->Width = 640;
    settings->setWindowsGeometry(&placements);
    QD_windows_config* owned = settings->windowsGeometry();
    // The settings hold a collection of their own and not the caller's pointer, so the caller may
    // let its object go. That the entry was copied along shows in "windows 1" below.
    EXPECT_NE(owned, &placements);
    const std::string changed = Dump(*settings);
    // Against the defaults all 18 digits are flipped, and the four numbers went from 8 1 0 4 to 3
    // 0 3 3.
    EXPECT_EQ(changed, "110010001010101100 3 0 3 3 colors 1 windows 1");
    // The reset cannot be left to the assignment below: Open() would run first and read the old
    // file, and the held object would be saved only afterwards.
    settings.reset();

    settings = Open();
    EXPECT_EQ(Dump(*settings), changed) << ReadText(file);
    // Dump compares just the number of windows and colours, so the content of one entry of each is
    // checked here.
    EXPECT_EQ(settings->windowsGeometry()->item(0)->Width, 640);
    EXPECT_EQ(UTF8Encode(settings->customColors()->Strings(0)), "ColorA=00FF00");
}

TEST_F(SettingsFile, AFileWithOnlyTheThemeGivesTealAndEveryOtherDefault)
{
    auto settings = Open();
    settings->previewTheme = Teal;
    settings.reset();
    const std::string text = ReadText(file);
    // One changed option gives one property element; the others are still at their defaults and
    // are not written.
    EXPECT_EQ(Count(text, "<Property"), 1u) << text;
    EXPECT_NE(text.find("previewTheme"), std::string::npos);

    settings = Open();
    EXPECT_EQ(settings->previewTheme, Teal);
    // With the theme set back to its default the whole dump has to match, which shows that loading
    // the short file changed nothing else.
    settings->previewTheme = Green;
    EXPECT_EQ(Dump(*settings), Defaults);
}

// The first call finds no settings and creates them. The second finds them changed, and must save
// them before it reads the file, or the changes would be lost.
TEST_F(SettingsFile, ReloadSavesTheHeldSettingsFirstAndCopiesTheReportOptions)
{
    std::unique_ptr<Settings> settings;
    exporter::Exporter report;
    QD_windows_config* placements = nullptr;
    LoadSettings(settings, report, placements);
    ASSERT_TRUE(settings);
    // The third argument is set to the collection the settings own. It is a borrowed pointer, so
    // it has to be taken anew at each load, as the second check below confirms.
    EXPECT_EQ(placements, settings->windowsGeometry());
    EXPECT_EQ(report.View, Oblique);

    // Changes made since the last load are in the file the reload reads.
    settings->previewSummaryOnTop = false;
    settings->previewExtraSpacing = true;
    settings->previewUseThemeColors = false;
    settings->previewUseUserColors = false;
    settings->previewAddColumnCount = false;
    settings->previewDistinct = true;
    settings->previewTheme = Teal;
    settings->previewAddView = true;
    settings->previewViewType = Isometric;
    settings->previewViewsOnSeparateSheet = true;
    LoadSettings(settings, report, placements);
    // The default is true, so false can only have come through the file or the held object, not
    // from a fresh start.
    EXPECT_FALSE(settings->previewSummaryOnTop);
    EXPECT_EQ(placements, settings->windowsGeometry());
    const std::string options = std::to_string(report.SummaryOnTop) + std::to_string(report.ExtraSpacing) +
                                std::to_string(report.UseColors) + std::to_string(report.UseUserColors) +
                                std::to_string(report.AddColumnCount) + std::to_string(report.Distinct) +
                                std::to_string(report.Theme) + std::to_string(report.AddView) + std::to_string(report.View) +
                                std::to_string(report.ViewsOnSeparateSheet);
    // In the order above: summary on top 0, extra spacing 1, both colour switches 0, column count
    // 0, distinct 1, theme 4 for Teal, add view 1, view 2 for Isometric, separate sheet 1.
    EXPECT_EQ(options, "0100014121");
}

// A settings file the user cannot read is the user's: the plugin runs on the
// defaults, says so once, and saves nothing over it. Run in a child that is
// not root, since root reads every file.
class UnreadableSettings : public lumora_test::HostFixture {
protected:
    // A plugin object the host loaded, with the English texts.
    std::unique_ptr<cpp::PluginBase> LoadPlugin()
    {
        BindPluginSide();
        // The id the host hands out here ties the later steps together: the plugin object is told
        // it, and the texts are loaded under it. Without the English texts the tests could not
        // look for words in the messages.
        const std::int32_t id = host.LoadPlugin(nullptr, teskar::PluginExports());
        auto plugin = std::make_unique<cpp::PluginBase>(nullptr, L"lumora");
        plugin->on_plugin_load(id, 0, nullptr);
        host.LoadTexts(id, UTF8ToString(lumora_test::SourceFile("plugin/lumora_data/lang.en")));
        return plugin;
    }

    lumora_test::TempFolder folder;
};

TEST_F(UnreadableSettings, RunOnDefaultsTellOnceAndSaveNothingOverIt)
{
    const fs::path lumora = folder.Path() / "Quendal" / "lumora";
    fs::create_directories(lumora);
    // Opens three folders to everyone, from the innermost up to and including the temporary folder
    // itself, so that the child can reach the file after it has given up root. The loop ends at
    // the parent, which is left alone.
    for (fs::path p = lumora; p != folder.Path().parent_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::all);
    const fs::path file = lumora / "settings.xml";
    const std::string users =
        "<?xml version=\"1.0\"?>\n<Object>\n <Property Name=\"previewTheme\" Type=\"7\">Teal</Property>\n</Object>\n";
    {
        std::ofstream(file) << users;
    }
    // A save that was killed left its temporary file.
    {
        std::ofstream(lumora / "settings.xml.tmp") << "<?xml";
    }
    // The folder and this leftover can be written by the child. File rights alone would thus not
    // stop a save that replaces the settings file, and an unchanged file speaks for the settings
    // code.
    fs::permissions(lumora / "settings.xml.tmp", fs::perms::all);
    fs::permissions(file, fs::perms::none);
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);

    // The child reports in words because its findings have to travel back to the parent: an empty
    // string means success, any other text names the step that failed.
    const std::string report = lumora_test::InChild([&]() -> std::string {
        // The group goes first, since after setuid the process no longer has the right to change
        // it.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return "cannot leave root";
        const auto plugin = LoadPlugin();
        std::unique_ptr<Settings> settings;
        exporter::Exporter report;
        QD_windows_config* placements = nullptr;
        LoadSettings(settings, report, placements, plugin.get());
        if (settings->previewTheme != Green || !settings->file_unreadable())
            return "the defaults do not hold";
        // Gives the held settings a value that differs from the default, so there is something to
        // save when the reload and then the reset come to it.
        settings->previewTheme = Red;
        LoadSettings(settings, report, placements, plugin.get());  // saves the held settings first
        settings.reset();
        // Two loads and one destruction have passed, and still there is a single message.
        if (host.dialogs.messages.size() != 1)
            return "told " + std::to_string(host.dialogs.messages.size()) + " times";
        const std::string text = UTF8Encode(host.dialogs.messages[0].text);
        if (text.find("cannot be read") == std::string::npos || text.find(file.string()) == std::string::npos)
            return "told: " + text;
        return "";
    });
    // The rights come back before the file is read here, otherwise a parent that is not root would
    // get an empty string from ReadText and the comparison below would fail.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(report, "");
    EXPECT_EQ(ReadText(file), users);

    // Readable again: the next save writes, and the stale temporary file is gone.
    {
        auto settings = std::unique_ptr<Settings>(NewObject<Settings>(file.wstring()));
        // Teal is the value in the user's text, so the file is read normally once the rights allow
        // it. The new theme is saved when the object dies at the end of the block.
        EXPECT_EQ(settings->previewTheme, Teal);
        settings->previewTheme = Blue;
    }
    EXPECT_NE(ReadText(file).find("Blue"), std::string::npos);
    EXPECT_FALSE(fs::exists(lumora / "settings.xml.tmp"));
    unsetenv("XDG_DATA_HOME");
}

// A file that is not a settings file (an HTML page saved over it, an empty
// or cut file): the plugin starts from the defaults, tells the user where
// the file and its copy are, and the next save writes the settings.
TEST_F(UnreadableSettings, AFileOfAnotherKindIsCopiedAsideAndTheUserIsTold)
{
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    const fs::path lumora = folder.Path() / "Quendal" / "lumora";
    const fs::path file = lumora / "settings.xml";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"an HTML page", "<html><head><title>Settings</title></head><body>previewTheme Teal</body></html>"},
        {"empty", ""},
        {"cut short", "<?xml version=\"1.0\"?>\n<Object>\n <Property Name=\"previewTheme\" Type=\"7\">Te"},
    };
    const auto plugin = LoadPlugin();
    for (const auto& c : cases) {
        // Clears away the copy the previous case left, so that the ".bad" file found below belongs
        // to this case.
        fs::remove_all(lumora);
        fs::create_directories(lumora);
        std::ofstream(file, std::ios::binary) << c.bytes;
        // Host and plugin are shared by the cases, so earlier messages would be counted again
        // without this.
        host.dialogs.messages.clear();
        std::unique_ptr<Settings> settings;
        exporter::Exporter report;
        QD_windows_config* placements = nullptr;
        LoadSettings(settings, report, placements, plugin.get());
        // This matters most for the file that is cut short: its half value "Te" must not lead to a
        // partly loaded theme.
        EXPECT_EQ(settings->previewTheme, Green) << c.name;
        ASSERT_EQ(host.dialogs.messages.size(), 1u) << c.name;
        const std::string text = UTF8Encode(host.dialogs.messages[0].text);
        EXPECT_NE(text.find("damaged"), std::string::npos) << c.name << ": " << text;
        // The line break is part of the search, because the path of the copy begins with the path
        // of the file. Without it, a message naming just the copy would pass.
        EXPECT_NE(text.find(file.string() + "\n"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(file.string() + ".bad"), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(ReadText(file.string() + ".bad"), c.bytes) << c.name;
        // Destroying the settings saves them, so the check below sees the file after the save.
        settings.reset();
        EXPECT_NE(ReadText(file).find("<Object>"), std::string::npos) << c.name << ": the save wrote the settings";
    }
    unsetenv("XDG_DATA_HOME");
}

// Without a folder for the file (no data folder, no home), nothing is
// written, not even beside the program, and the user is told so once.
TEST_F(UnreadableSettings, WithoutAFolderNothingIsSavedAndTheUserIsTold)
{
    const std::string report = lumora_test::InChild([&]() -> std::string {
        // The child works inside the empty temporary folder, so a file written to a relative path
        // would land there and be found by the last check of the test. It enters before giving up
        // root, while it surely has the right to.
        if (::chdir(folder.Path().c_str()) != 0)
            return "cannot enter the folder";
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        // A user the system does not know has no home either.
        if (::getuid() == 0 && (::setgid(54321) != 0 || ::setuid(54321) != 0))
            return "cannot leave root";
        // A user with an entry in the database may have a home there, and then the case cannot be
        // produced. The word "skip" tells the parent, which has to do the skipping itself.
        if (::getpwuid(::getuid()))
            return "skip";
        // An empty path is how the settings code says that there is no place for the file.
        if (!SettingsFilePath().empty())
            return "a path without a folder: " + UTF8Encode(SettingsFilePath());
        const auto plugin = LoadPlugin();
        std::unique_ptr<Settings> settings;
        exporter::Exporter report;
        QD_windows_config* placements = nullptr;
        LoadSettings(settings, report, placements, plugin.get());
        settings->previewTheme = Red;
        LoadSettings(settings, report, placements, plugin.get());
        settings.reset();
        if (host.dialogs.messages.size() != 1)
            return "told " + std::to_string(host.dialogs.messages.size()) + " times";
        const std::string text = UTF8Encode(host.dialogs.messages[0].text);
        if (text.find("no folder") == std::string::npos)
            return "told: " + text;
        return "";
    });
    if (report == "skip")
        GTEST_SKIP() << "the test user has a home in the user database";
    EXPECT_EQ(report, "");
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "nothing written where the program runs";
}

// Just the first %s is replaced, and the inserted text is not searched again: the argument "%d %n
// %s 100%" arrives unchanged. A text without %s, or an empty one, comes back as it was.
TEST(PlaceholderText, ReplacesTheFirstPlaceholderLiterally)
{
    const struct {
        const wchar_t* text;
        const wchar_t* argument;
        const wchar_t* result;
    } cases[] = {
        {L"Save %s?", L"a.xlsx", L"Save a.xlsx?"},
        {L"Save %s?", L"%d %n %s 100%", L"Save %d %n %s 100%?"},
        {L"%s and %s", L"x", L"x and %s"},
        {L"No placeholder %d", L"x", L"No placeholder %d"},
        {L"", L"x", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplacePlaceholder(c.text, c.argument), c.result) << UTF8Encode(c.text);
}

class QuestionBox : public lumora_test::HostFixture {
protected:
    void SetUp() override
    {
        BindPluginSide();
        const std::int32_t id = host.LoadPlugin(nullptr, teskar::PluginExports());
        plugin.on_plugin_load(id, 0, nullptr);
        host.LoadTexts(id, UTF8ToString(lumora_test::SourceFile("plugin/lumora_data/lang.en")));
        // Stands in for the message box: it keeps the request for the checks and returns the
        // button held in answer, which a test can change between two questions.
        win::SetMessageBoxAnswer([this](const win::MessageBoxRequest& request) {
            shown = request;
            return answer;
        });
    }
    // The installed function holds a pointer to this fixture, so it has to go before the fixture
    // does.
    void TearDown() override { win::SetMessageBoxAnswer(nullptr); }

    cpp::PluginBase plugin{nullptr, L"lumora"};
    win::MessageBoxRequest shown;
    int answer = IDYES;
};

TEST_F(QuestionBox, AsksWithTheTranslatedTextAndThePluginTitle)
{
    // The text has no placeholder, so the argument "%s%n" must leave no trace in it and must not
    // be taken for a format.
    EXPECT_TRUE(AskQuestion(plugin, "txt_noExcelDataQuestionYesNo", L"%s%n"));
    EXPECT_EQ(shown.type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(UTF8Encode(shown.caption), UTF8Encode(PluginTitle(&plugin)) + "Question");
    // The title brings its own separator, which is why the caption above is simply title plus
    // "Question". A title shorter than three characters would make substr throw.
    EXPECT_EQ(PluginTitle(&plugin).substr(PluginTitle(&plugin).size() - 3), L" - ");
    EXPECT_EQ(UTF8Encode(shown.text), "No database is loaded. Do you want to import one now?");
    answer = IDNO;
    EXPECT_FALSE(AskQuestion(plugin, "txt_noExcelDataQuestionYesNo", L""));
    EXPECT_EQ(PluginTitle(nullptr), L"");

    cpp::PluginBase nameless(nullptr, L"");
    // Without a name there is no separator either, so a caption never starts with a lone dash.
    EXPECT_EQ(PluginTitle(&nameless), L"");
}

TEST(ShellOpenHelper, AnswersWhetherTheShellOpenedTheFile)
{
    lumora_test::TempFolder folder;
    const std::string opener = shell_open_program();
    // The command "true" succeeds whatever it is given and opens nothing. The refusal of the
    // missing file below must therefore come from ShellOpen and not from the program.
    shell_set_open_program("true");
    const fs::path document = folder.Write("a.txt", "x");
    EXPECT_TRUE(ShellOpen(nullptr, document.wstring()));
    EXPECT_FALSE(ShellOpen(nullptr, (folder.Path() / "missing.txt").wstring()));
    // The open program is a setting of the whole process, so the former one is put back for later
    // tests.
    shell_set_open_program(opener);
}

}  // namespace
