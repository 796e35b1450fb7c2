/*
 * Drives the numbered-file functions, the file search, the command-line splitter and a few process
 * helpers with real files and process state. The file tests share one fixture: a scratch folder is
 * filled with plain C++ streams, the functions under test open files there by wide path, and the
 * streams or the file system then check the outcome independently. Command-line results arrive in
 * the globals qd_argc and qd_argv, so each split replaces the last. The final test lowers a
 * process limit and therefore does its work through a child helper.
 */
#include "qd/file_utils.h"

#include "platform/win/keyboard.h"
#include "platform/win/utf8.h"

#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fresh folder for each test, removed afterwards.
struct Files : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/lumora_files_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::wstring path(const std::string& name) const { return win::FromUtf8((dir / name).string()); }
    // The temporary stream is destroyed at the end of the statement, so the content is on disk and
    // the file closed before a test opens it.
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    // A file that is absent also reads as an empty string; tests that care about absence ask
    // std::filesystem::exists instead.
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

} // namespace

TEST_F(Files, WriteOnlyCreateTruncateReplacesAFile)
{
    // Longer than the three bytes written below, so a missed truncation would leave a visible
    // tail.
    write("out.xml", "old content that is longer");
    int f = qd_file_open(path("out.xml").c_str(), 0x4301);
    ASSERT_GE(f, 0);
    EXPECT_EQ(qd_file_write(f, "new", 3), 3);
    qd_file_flush(f);
    EXPECT_EQ(qd_file_size(f), 3u);
    // An open number gives 0 here; a free or out-of-range one gives 3, as later tests show.
    EXPECT_EQ(qd_file_mode(f), 0);
    EXPECT_TRUE(qd_file_close(f));
    EXPECT_EQ(read("out.xml"), "new");
    EXPECT_FALSE(qd_file_close(f));  // already closed
}

TEST_F(Files, ReadWithoutSharing)
{
    write("settings.xml", "<a/>");
    int f = qd_file_sopen(path("settings.xml").c_str(), 0x4000, QD_SH_DENYRW);
    ASSERT_GE(f, 0);
    // Zero-filled, so the four bytes read are already terminated for the string comparison.
    char buffer[16] = {};
    EXPECT_EQ(qd_file_read(f, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "<a/>");
    EXPECT_EQ(qd_file_read(f, buffer, sizeof buffer), 0);  // at the end
    EXPECT_EQ(qd_file_write(f, "x", 1), -1);              // opened for reading

    // No sharing: a second open fails, and does not cut the file.
    errno = 0;
    EXPECT_EQ(qd_file_open(path("settings.xml").c_str(), 0x0301), -1);
    // The plain stream can read while f is still open: the denial applies to opens through these
    // functions, not to other readers.
    EXPECT_EQ(read("settings.xml"), "<a/>");
    EXPECT_TRUE(qd_file_close(f));
    int again = qd_file_sopen(path("settings.xml").c_str(), 0, QD_SH_DENYNO);
    EXPECT_GE(again, 0);
    qd_file_close(again);

    // Cleared first, so the ENOENT below can only come from this open.
    errno = 0;
    EXPECT_EQ(qd_file_sopen(path("missing.xml").c_str(), 0x4000, QD_SH_DENYRW), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, CreationDispositions)
{
    struct Row {
        const char* label;
        int flags;
        bool exists;
        bool opens;
        // Null means the file must not exist at the end. "truncate existing, missing" starts
        // without a file and has no create flag, so the open fails and nothing may appear.
        const char* content;  // afterwards
    };
    const Row rows[] = {
        {"open existing", QD_O_RDWR, true, true, "data"},
        {"open existing, missing", QD_O_RDWR, false, false, nullptr},
        {"open always creates", QD_O_RDWR | QD_O_CREAT, false, true, ""},
        {"open always keeps", QD_O_RDWR | QD_O_CREAT, true, true, "data"},
        {"truncate existing", QD_O_RDWR | QD_O_TRUNC, true, true, ""},
        {"truncate existing, missing", QD_O_RDWR | QD_O_TRUNC, false, false, nullptr},
        {"create new refuses an old file", QD_O_RDWR | QD_O_CREAT | QD_O_EXCL, true, false, "data"},
        {"create new", QD_O_RDWR | QD_O_CREAT | QD_O_EXCL, false, true, ""},
        {"exclusive alone opens existing", QD_O_RDWR | QD_O_EXCL, true, true, "data"},
    };
    for (const Row& row : rows) {
        // Each row starts from a known state; removing a file that is not there is no error.
        std::filesystem::remove(dir / "f");
        if (row.exists)
            write("f", "data");
        int f = qd_file_open(path("f").c_str(), row.flags | QD_O_BINARY);
        EXPECT_EQ(f >= 0, row.opens) << row.label;
        if (f >= 0)
            qd_file_close(f);
        if (row.content) {
            EXPECT_EQ(read("f"), row.content) << row.label;
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir / "f")) << row.label;
        }
    }
}

// A closed number is handed out again before a higher one: with a = n and b = n + 1, closing a
// makes the next open return n.
TEST_F(Files, NumbersAreReusedAfterClose)
{
    write("a", "1");
    write("b", "2");
    write("c", "3");
    int a = qd_file_sopen(path("a").c_str(), 0, QD_SH_DENYNO);
    int b = qd_file_sopen(path("b").c_str(), 0, QD_SH_DENYNO);
    ASSERT_GE(a, 0);
    ASSERT_EQ(b, a + 1);
    EXPECT_TRUE(qd_file_close(a));
    EXPECT_EQ(qd_file_mode(a), 3);  // a free slot
    int c = qd_file_sopen(path("c").c_str(), 0, QD_SH_DENYNO);
    EXPECT_EQ(c, a);
    char byte = 0;
    // Reading '3' shows that the reused number refers to the new file, with nothing left over from
    // "a".
    EXPECT_EQ(qd_file_read(c, &byte, 1), 1);
    EXPECT_EQ(byte, '3');
    qd_file_close(b);
    qd_file_close(c);
}

// The two kinds of bad number differ: reading or writing gives 0 for -1 but -1 for 9999. The flush
// calls have no result to check; they only have to return.
TEST_F(Files, BadNumbersAreRefused)
{
    char byte;
    EXPECT_EQ(qd_file_read(-1, &byte, 1), 0);
    EXPECT_EQ(qd_file_write(-1, &byte, 1), 0);
    EXPECT_EQ(qd_file_size(-1), 0u);
    EXPECT_EQ(qd_file_read(9999, &byte, 1), -1);
    EXPECT_EQ(qd_file_write(9999, &byte, 1), -1);
    EXPECT_EQ(qd_file_mode(9999), 3);
    EXPECT_FALSE(qd_file_close(-1));
    EXPECT_FALSE(qd_file_close(9999));
    qd_file_flush(-1);
    qd_file_flush(9999);
}

TEST_F(Files, TemporaryFileGoesWhenClosed)
{
    int f = qd_file_open(path("scratch").c_str(), QD_O_RDWR | QD_O_CREAT | QD_O_TEMPORARY);
    ASSERT_GE(f, 0);
    // Still visible while open, so the removal belongs to the close and not to the open.
    EXPECT_TRUE(std::filesystem::exists(dir / "scratch"));
    qd_file_close(f);
    EXPECT_FALSE(std::filesystem::exists(dir / "scratch"));
}

TEST_F(Files, FindFileAndIsFile)
{
    write("report.xlsx", "x");
    write(".hidden", "x");
    std::filesystem::create_directory(dir / "folder");

    struct Row {
        std::string name;
        // The two flags act differently: QD_FA_HIDDEN lets a dot file match, while QD_FA_DIRECTORY
        // also turns ordinary files away.
        int attributes;
        bool expected;
    };
    const Row rows[] = {
        {"report.xlsx", 0, true},
        {"missing.xlsx", 0, false},
        {"folder", 0, false},  // folders only when asked for
        {"folder", QD_FA_DIRECTORY, true},
        {"report.xlsx", QD_FA_DIRECTORY, false},  // found, but not a folder
        {".hidden", 0, false},
        {".hidden", QD_FA_HIDDEN, true},
        {"*.xlsx", 0, true},
        {"*.docx", 0, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(is_file(path(row.name).c_str(), row.attributes), row.expected)
            << row.name << " " << row.attributes;

    Find_File search(path("rep*").c_str(), 0);
    ASSERT_TRUE(search.found);
    EXPECT_EQ(search.record()->name, L"report.xlsx");
    EXPECT_EQ(search.attributes(), QD_FA_ARCHIVE);
    Find_File nothing(path("nothing").c_str(), QD_FA_ANYFILE);
    EXPECT_FALSE(nothing.found);
    EXPECT_EQ(nothing.attributes(), 0);

    EXPECT_FALSE(is_file(L"Q:\\missing\\drive.txt", 0));
    EXPECT_FALSE(is_file(nullptr, 0));
    EXPECT_FALSE(is_file(L"", 0));
}

TEST(CommandLine, SplitsArguments)
{
    struct Row {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    };
    const Row rows[] = {
        {L"C:\\Teskar\\teskar.exe \"two words\" last", {L"C:\\Teskar\\teskar.exe", L"two words", L"last"}},
        {L"  spaced   out  ", {L"spaced", L"out"}},
        {L"a\"b c", {L"a\"b", L"c"}},        // a quote inside an argument is a character
        {L"\"quoted\"next", {L"quoted", L"next"}},  // text right after a closing quote starts anew
        {L"\"unclosed rest", {L"unclosed rest"}},
        {L"\"\" x", {L"", L"x"}},
    };
    for (const Row& row : rows) {
        qd_split_command_line(row.line);
        std::vector<std::wstring> got;
        for (int i = 0; i < qd_argc; ++i)
            got.push_back(qd_argv[i]);
        EXPECT_EQ(got, row.arguments) << row.line;
        ASSERT_NE(qd_argv, nullptr);
        // The array ends with a null entry after the last argument, as main's argv does.
        EXPECT_EQ(qd_argv[qd_argc], nullptr);
    }
    // With no arguments qd_argv itself is null, not an array holding just the terminator, so code
    // must look at qd_argc before indexing.
    qd_split_command_line(L"   ");
    EXPECT_EQ(qd_argc, 0);
    EXPECT_EQ(qd_argv, nullptr);
    qd_split_command_line(nullptr);
    EXPECT_EQ(qd_argc, 0);
    qd_free_command_line();
}

TEST(CommandLine, NextArgRestoresTheText)
{
    // A writable array, since the walk takes a non-const pointer. The first call passes the text,
    // later ones pass null to continue, and the comparison is made once the walk has reached its
    // end.
    wchar_t line[] = L"one \"two three\" four";
    std::wstring original = line;
    int count = 0;
    for (wchar_t* a = qd_next_arg(line); a; a = qd_next_arg(nullptr))
        ++count;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::wstring(line), original);
}

TEST(ProcessHelpers, CtrlKeyFollowsTheKeyboardState)
{
    // The key state outlives a single test, so it is reset first and the key is released at the
    // end.
    keyboard_reset();
    EXPECT_FALSE(qd_is_ctrl_down());
    keyboard_key_event(VK_LCONTROL, true);
    EXPECT_TRUE(qd_is_ctrl_down());
    keyboard_key_event(VK_LCONTROL, false);
    EXPECT_FALSE(qd_is_ctrl_down());
}

TEST(ProcessHelpers, ShellOpenOfMissingFileFails)
{
    // ShellExecute's convention returns a number dressed as a handle, where 32 or less means
    // failure.
    auto code = [](HINSTANCE h) { return static_cast<int>(reinterpret_cast<std::intptr_t>(h)); };
    EXPECT_LE(code(qd_shell_open(L"/nonexistent/lumora/report.xlsx", nullptr)), 32);
    EXPECT_LE(code(qd_shell_open(nullptr, nullptr)), 32);
}

namespace {

// The descriptors this process holds.
int open_descriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the sanitizer, Clang answers through __has_feature. That test is nested
// because a compiler lacking __has_feature could not parse the call.
#define LUMORA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_UNDER_ASAN 1
#endif
#endif

// The table runs out of memory after a file was opened (copying its name,
// or growing the table): the open fails with the library's error, and the
// file it had opened is closed again, with the error's errno kept. An
// address-space limit at the process's current size makes the memory run
// out after a few opens.
TEST_F(Files, AnOpenThatRunsOutOfMemoryKeepsNoDescriptor)
{
#ifdef LUMORA_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more than any address-space limit";
#endif
    write("shared.txt", "x");
    const std::wstring name = path("shared.txt");
    const std::string report = lumora_test::InChild([&] {
        const int before = open_descriptors();
        long pages = 0;
        // The first number in statm is the total program size in pages; 5000 pages of 4096 bytes
        // would give a limit of 20480000 bytes.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        rlimit tight = saved;
        // Only the soft limit drops, so the process may raise it again afterwards.
        tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        setrlimit(RLIMIT_AS, &tight);
        int opened = 0;
        bool thrown = false;
        int error = 0;
        try {
            // The cap ends the loop if memory never runs out, which is then reported as a failure
            // of its own.
            while (opened < 15000 && qd_file_sopen(name.c_str(), QD_O_RDONLY, QD_SH_DENYNO) >= 0)
                ++opened;
        } catch (const std::bad_alloc&) {
            thrown = true;
            // Copied at once, before later calls can change errno.
            error = errno;
        }
        // Restored before the report strings are built, as those may allocate too.
        setrlimit(RLIMIT_AS, &saved);
        if (!thrown)
            return "no open ran out of memory in " + std::to_string(opened);
        if (error != ENOMEM)
            return "errno " + std::to_string(error) + " after the failure, not ENOMEM";
        const int after = open_descriptors();
        // Only opens that returned are counted. With 5 descriptors before and 40 opens, 45 is
        // right; 46 would mean the failed open kept its file.
        if (after != before + opened)
            return std::to_string(opened) + " files open and " + std::to_string(after - before) + " descriptors";
        return std::string();
    });
    EXPECT_EQ(report, "");
}

} // namespace
