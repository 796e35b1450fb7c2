// The workbook writer under failure: a full disk, a file-size limit and bad
// targets leave the old file as it was and no temporary file, and the error
// names the system's reason; links past the sheet's limit stay plain text
// without a warning.
#include "platform/xls/xls_writer.h"
#include "platform/win/utf8.h"
#include "tests/support/child_process.h"
#include "tests/support/workbook_part.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using lumora_test::InChild;

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A report-sized sheet: far more than the small limits below.
void FillLarge(xlsw::Document& document, int rows)
{
    xlsw::Worksheet& sheet = document[0];
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 10; ++col) {
            if (col % 2)
                sheet.SetFloat(col, row, row * 10.0 + col);
            else
                sheet.SetText(col, row, L"Wall " + std::to_wstring(row) + L"/" + std::to_wstring(col));
        }
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}


// Writes a good small workbook to path, then a large one over it that
// fails; reports what differs from the expected outcome.
std::string LargeWriteFailsAndKeepsOldFile(const fs::path& path, const char* expected_reason)
{
    xlsw::Document old;
    old[0].SetText(0, 0, L"the good report");
    old.Filename = path.wstring();
    old.Write();
    const std::string before = ReadAll(path);

    xlsw::Document large;
    FillLarge(large, 20000);
    large.Filename = path.wstring();
    try {
        large.Write();
        return "the write reported success";
    } catch (const EFileStreamError& e) {
        const std::string message = win::ToUtf8(e.Message());
        if (message.find(expected_reason) == std::string::npos)
            return "the error does not name the reason: " + message;
    }
    if (ReadAll(path) != before)
        return "the old file changed";
    if (Entries(path.parent_path()) != std::vector<std::string>{path.filename().string()})
        return "the folder holds more than the old file";
    return "";
}

// A user and mount namespace of its own, the caller mapped to its root.
bool EnterUserNamespace()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return true;
}

class XlsWriterFaults : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder = fs::temp_directory_path() / ("xls_writer_faults_" + std::to_string(::getpid()));
    fs::path path = folder / "book.xlsx";
};

TEST_F(XlsWriterFaults, FileSizeLimitKeepsTheOldFile)
{
    const std::string report = InChild([&] {
        // 200 KB, as `ulimit -f 200`, with SIGXFSZ at its default, which ends
        // a process that writes past the limit.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{200 * 1024, 200 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("setrlimit failed");
        std::string outcome = LargeWriteFailsAndKeepsOldFile(path, "File too large");
        // The signal is as it was: unblocked, and nothing pending.
        sigset_t mask{}, pending{};
        ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        ::sigpending(&pending);
        if (sigismember(&mask, SIGXFSZ) || sigismember(&pending, SIGXFSZ))
            outcome += " the signal mask was not restored";
        return outcome;
    });
    EXPECT_EQ(report, "");
}

// A save killed half-way leaves its temporary file; the next save of the
// same file removes it, and only what a save of ours can have left.
TEST_F(XlsWriterFaults, TheNextSaveRemovesTheLeftoverOfAKilledOne)
{
    const std::string killed = InChild([&] {
        xlsw::Document document;
        document.Filename = path.wstring();
        document.BeginWrite();
        FillLarge(document, 2000);
        ::raise(SIGKILL);
        return std::string("not killed");
    });
    EXPECT_NE(killed.find("ended abnormally"), std::string::npos) << killed;
    ASSERT_EQ(Entries(folder), std::vector<std::string>{".~book.xlsx.tmp"}) << "the leftover has the target's name";
    // What a rewrite of the package killed half-way leaves, and a file of the
    // user's that only looks like it.
    std::ofstream(folder / ".~book.xlsx.tmp.Xy12Ab") << "rewrite leftover";
    std::ofstream(folder / ".~book.xlsx.tmp.notours") << "the user's";

    xlsw::Document next;
    next[0].SetText(0, 0, L"next");
    next.Filename = path.wstring();
    next.Write();
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{".~book.xlsx.tmp.notours", "book.xlsx"}));
}

TEST_F(XlsWriterFaults, WhatIsNotALeftoverStaysAndFailsTheSave)
{
    const fs::path temporary = folder / ".~book.xlsx.tmp";
    const fs::path victim = folder / "victim.txt";
    const struct {
        const char* what;
        std::function<int()> make;  // answers a descriptor to hold open, or -1
        const char* reason;
    } rows[] = {
        {"a link to another file", [&] { fs::create_symlink(victim, temporary); return -1; }, "is in the way"},
        {"a folder", [&] { fs::create_directory(temporary); return -1; }, "is in the way"},
        {"a save under way", [&] {
             std::ofstream(temporary) << "being written";
             const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(fd, LOCK_EX);
             return fd;
         }, "another save of the file is under way"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::ofstream(victim) << "keep me";
        const int held = row.make();
        xlsw::Document document;
        document[0].SetText(0, 0, L"x");
        document.Filename = path.wstring();
        try {
            document.Write();
            ADD_FAILURE() << "written";
        } catch (const EFCreateError& e) {
            EXPECT_NE(win::ToUtf8(e.Message()).find(row.reason), std::string::npos) << win::ToUtf8(e.Message());
        }
        EXPECT_TRUE(fs::exists(fs::symlink_status(temporary)));
        EXPECT_EQ(ReadAll(victim), "keep me");
        EXPECT_FALSE(fs::exists(path));
        if (held >= 0)
            ::close(held);
        fs::remove_all(temporary);
    }
}

TEST_F(XlsWriterFaults, FullDiskKeepsTheOldFile)
{
    const fs::path small = folder / "small";
    fs::create_directories(small);
    const std::string report = InChild([&] {
        // A private mount namespace with a 512 KB file system: needs no root
        // where user namespaces are allowed.
        if (::unshare(CLONE_NEWNS) != 0 && !EnterUserNamespace())
            return std::string("skip");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("lumora", small.c_str(), "tmpfs", 0, "size=512k") != 0)
            return std::string("skip");
        return LargeWriteFailsAndKeepsOldFile(small / "book.xlsx", "No space left on device");
    });
    if (report == "skip")
        GTEST_SKIP() << "no private mount of a small file system here";
    EXPECT_EQ(report, "");
}

TEST_F(XlsWriterFaults, BadTargetsNameTheReason)
{
    fs::create_directories(folder / "a folder");
    const struct {
        fs::path target;
        const char* reason;
    } rows[] = {
        {folder / "missing" / "book.xlsx", "No such file or directory"},
        {folder / (std::string(300, 'n') + ".xlsx"), "File name too long"},
        {folder / "a folder", "Is a directory"},
    };
    for (const auto& row : rows) {
        xlsw::Document document;
        document[0].SetText(0, 0, L"x");
        document.Filename = row.target.wstring();
        try {
            document.Write();
            ADD_FAILURE() << row.target << " was written";
        } catch (const EFCreateError& e) {
            const std::string message = win::ToUtf8(e.Message());
            EXPECT_NE(message.find(row.reason), std::string::npos) << message;
            EXPECT_EQ(message.find("Usually"), std::string::npos) << message;
        }
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"a folder"}) << row.target;
    }
}

TEST_F(XlsWriterFaults, ReplacingKeepsThePermissions)
{
    {
        std::ofstream(path) << "old";
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    xlsw::Document document;
    document[0].SetText(0, 0, L"new");
    document.Filename = path.wstring();
    document.Write();
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadAll(path).substr(0, 2), "PK");
}

std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(XlsWriterFaults, LinksPastTheSheetLimitStayTextWithoutWarnings)
{
    xlsw::Document document;
    const int links = 65530 + 70;
    for (int row = 0; row < links; ++row)
        document[0].SetHyperlink(0, row, L"teskar://model.ifc?L" + std::to_wstring(row), L"object " + std::to_wstring(row));
    document.Filename = path.wstring();
    ::testing::internal::CaptureStderr();
    document.Write();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "");
    const std::string xml = lumora_test::WorkbookPart(path.string(), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(Occurrences(xml, "<hyperlink "), 65530u);
    // Every cell keeps its text, links or not: the last one is there.
    EXPECT_EQ(Occurrences(xml, "<c r=\"A65600\""), 1u);
}

}  // namespace
