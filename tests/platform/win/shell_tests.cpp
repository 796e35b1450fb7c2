/*
 * Checks the shell calls for special folders, opening documents and the user's display name.
 * Folder results are steered through environment variables, which Env_Var changes and puts back.
 * For opening, a small script is installed as the opener; it runs as a separate process and writes
 * its arguments to a file that wait_for polls. That file must be deleted between launches, or the
 * next wait would read the earlier answer.
 */
#include "platform/win/utf8.h"
#include "platform/win/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class Env_Var {
public:
    // A null value unsets the variable. The old value is copied before the change, because the
    // pointer from getenv may not survive setenv.
    Env_Var(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        // Kept apart from old_ so that a variable that was set but empty is not confused with one
        // that was unset.
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env_Var()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// The buffer is read only when the call returns 0. The failure text has no leading slash, so it
// can't pass for one of the expected paths.
std::wstring folder(int csidl, HRESULT* result = nullptr)
{
    wchar_t path[MAX_PATH];
    HRESULT r = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    if (result)
        *result = r;
    return r == 0 ? std::wstring(path) : L"(failed)";
}

std::string temp_folder()
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/lumora_shell_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Waits for the opener stand-in to write what it was given.
std::string wait_for(const std::string& path)
{
    // Polls for about two seconds, 200 rounds of 10 ms, then returns a text that matches no
    // expected output. The size check passes over a file that exists but is still empty.
    for (int i = 0; i < 200; ++i) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0 && info.st_size > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return read_file(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(nothing)";
}

// The handle carries a plain number: above 32 means success, anything else is an error code.
int code(HINSTANCE result) { return static_cast<int>(reinterpret_cast<std::intptr_t>(result)); }

} // namespace

TEST(Shell, FoldersFollowXdg)
{
    // Lives through the whole test, so the defaults in both blocks build on the same home.
    Env_Var home("HOME", "/home/tester");
    {
        // With the XDG variables unset, the default folders apply.
        Env_Var config("XDG_CONFIG_HOME", nullptr);
        Env_Var data("XDG_DATA_HOME", nullptr);
        Env_Var dirs("XDG_DATA_DIRS", nullptr);
        EXPECT_EQ(folder(CSIDL_APPDATA), L"/home/tester/.config");
        EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA), L"/home/tester/.local/share");
        EXPECT_EQ(folder(CSIDL_COMMON_APPDATA), L"/usr/local/share");
    }
    {
        Env_Var config("XDG_CONFIG_HOME", "/cfg/");
        // A relative value counts as unset, so the default under HOME is used. In the list below,
        // the relative entry is skipped and the first absolute one wins.
        Env_Var data("XDG_DATA_HOME", "relative/ignored");
        Env_Var dirs("XDG_DATA_DIRS", "relative:/opt/żółw/share:/usr/share");
        EXPECT_EQ(folder(CSIDL_APPDATA), L"/cfg");  // no trailing separator
        EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA), L"/home/tester/.local/share");
        EXPECT_EQ(folder(CSIDL_COMMON_APPDATA), L"/opt/żółw/share");
    }
    HRESULT result = 0;
    EXPECT_EQ(folder(0x0005, &result), L"(failed)");  // a folder the stand-in does not know
    EXPECT_LT(result, 0);
    // 301 characters do not fit into MAX_PATH, 260, so the call must fail instead of returning a
    // cut path.
    std::string long_path = "/" + std::string(300, 'x');
    Env_Var data("XDG_DATA_HOME", long_path.c_str());
    EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA, &result), L"(failed)");
    EXPECT_LT(result, 0);
}

TEST(Shell, OpenStartsOpenerWithOneArgument)
{
    std::string dir = temp_folder();
    std::string opener = dir + "/opener";
    {
        std::ofstream script(opener);
        // Each argument is printed in brackets on its own line, so a name split at its spaces
        // would show as several lines. Writing to a temporary name and renaming it means the
        // reader finds only complete output.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > \"$0.out.tmp\"\n"
                  "mv \"$0.out.tmp\" \"$0.out\"\n";
    }
    // The script can't be started as a program without execute permission.
    chmod(opener.c_str(), 0755);
    shell_set_open_program(opener);

    // A name that a command interpreter would run pieces of.
    std::string document = dir + "/a b; touch pwned $(touch pwned2).txt";
    std::ofstream(document) << "x";
    HINSTANCE result = ShellExecuteW(nullptr, L"open", win::FromUtf8(document).c_str(), nullptr, nullptr,
                                     SW_SHOWNORMAL);
    EXPECT_GT(code(result), 32);
    EXPECT_EQ(wait_for(opener + ".out"), "<" + document + ">\n");
    // Had a shell interpreted the name, its touch commands would have left files behind.
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
    EXPECT_NE(access("pwned2", F_OK), 0);
    unlink((opener + ".out").c_str());

    // A relative name becomes absolute, so that it is never read as an option.
    std::ofstream(dir + "/-x") << "x";
    // The folder argument is the base for the relative name, so -x becomes the path of the file
    // just written there.
    EXPECT_GT(code(ShellExecuteW(nullptr, nullptr, L"-x", L"", win::FromUtf8(dir).c_str(), SW_SHOWNORMAL)), 32);
    EXPECT_EQ(wait_for(opener + ".out"), "<" + dir + "/-x>\n");
    unlink((opener + ".out").c_str());

    // An address goes as it is.
    EXPECT_GT(code(ShellExecuteW(nullptr, L"open", L"https://example.org/a?b=1", nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    EXPECT_EQ(wait_for(opener + ".out"), "<https://example.org/a?b=1>\n");

    // The file is an owned string because the converted names are temporaries that end with the
    // array's initialisation.
    struct Row {
        const char* label;
        const wchar_t* verb;
        std::wstring file;
        const wchar_t* parameters;
        int expected;
    };
    const Row failures[] = {
        {"missing file", L"open", win::FromUtf8(dir + "/missing.xlsx"), nullptr, SE_ERR_FNF},
        {"empty name", L"open", L"", nullptr, SE_ERR_FNF},
        {"other verb", L"print", win::FromUtf8(document), nullptr, SE_ERR_NOASSOC},
        {"parameters", L"open", win::FromUtf8(document), L"--flag", SE_ERR_NOASSOC},
    };
    for (const Row& row : failures)
        EXPECT_EQ(code(ShellExecuteW(nullptr, row.verb, row.file.c_str(), row.parameters, nullptr, SW_SHOWNORMAL)),
                  row.expected)
            << row.label;

    // An opener that can't be started has to reach the caller as an error code, not get lost in
    // the child process.
    shell_set_open_program(dir + "/no-such-opener");
    EXPECT_EQ(code(ShellExecuteW(nullptr, L"open", win::FromUtf8(document).c_str(), nullptr, nullptr,
                                 SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
    // The opener setting outlasts this test, so it is pointed away from the folder about to be
    // deleted.
    shell_set_open_program("xdg-open");
    std::filesystem::remove_all(dir);
}

TEST(Shell, UserNameSizes)
{
    // The first call has no buffer, so it fails but reports the size needed. On success the count
    // leaves out the terminator: a five-letter name gives 6, then 5.
    ULONG size = 0;
    EXPECT_FALSE(GetUserNameExW(NameDisplay, nullptr, &size));
    ASSERT_GT(size, 1u);  // the units needed, terminator included
    // Filled with question marks so that the zero found at buffer[given] must have been written by
    // the call.
    std::wstring buffer(size, L'?');
    ULONG given = size;
    EXPECT_TRUE(GetUserNameExW(NameDisplay, buffer.data(), &given));
    EXPECT_EQ(given, size - 1);
    EXPECT_EQ(buffer[given], 0);
    EXPECT_FALSE(GetUserNameExW(NameUnknown, buffer.data(), &given));
}
