/*
 * Drives TRegistry against a real folder and checks both what its calls return and which files
 * they leave behind. The fixture points XDG_CONFIG_HOME at a fresh directory before a test body
 * runs, so the root folder lands inside it and Files() can list the outcome. A key path becomes
 * nested k_ folders in lower case, and a value becomes a v_ file ending in .bin. A key must be
 * open before a value is written: the write throws otherwise, while a failed open just returns
 * false.
 */
#include "platform/vcl/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own configuration folder.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart;
        // a folder left by a crashed run is removed before use.
        dir = fs::temp_directory_path() /
              ("lumora_registry_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every file below the configuration folder, relative to the registry root.
    std::set<std::string> Files() const
    {
        // Folders are skipped, so an empty key adds nothing to the set; comparing against a full
        // set therefore also catches stray files.
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file())
                files.insert(fs::relative(e.path(), TRegistry::RootFolder()).string());
        return files;
    }

    fs::path dir;
};

TEST_F(Registry, BinaryValueWrittenAndReadBack)
{
    std::vector<BYTE> layout(48);
    // The cast wraps modulo 256, so the last byte is 47 * 7 = 329, stored as 73; the data covers
    // high and low bytes.
    for (std::size_t i = 0; i < layout.size(); ++i)
        layout[i] = static_cast<BYTE>(i * 7);
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey(L"Software\\Quendal\\Common", false)) << "no key before it is created";
        ASSERT_TRUE(reg.OpenKey(L"Software\\Quendal\\Common", true));
        EXPECT_EQ(reg.CurrentPath(), L"Software\\Quendal\\Common");
        reg.WriteBinaryData(L"PlanColumns", layout.data(), static_cast<int>(layout.size()));
        reg.WriteBinaryData(L"Empty", nullptr, 0);
    }
    // A second object has to find the value on disk, as nothing is carried over from the first
    // one. The leading backslash starts the path at the root.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(L"\\SOFTWARE\\quendal\\COMMON", false)) << "key names ignore case";
    EXPECT_TRUE(reg.ValueExists(L"plancolumns"));
    EXPECT_EQ(reg.GetDataSize(L"PlanColumns"), 48);
    std::vector<BYTE> back(64);
    // The buffer may be larger than the value: the result is the 48 bytes stored, not the 64
    // offered.
    EXPECT_EQ(reg.ReadBinaryData(L"PlanColumns", back.data(), 64), 48);
    back.resize(48);
    EXPECT_EQ(back, layout);
    EXPECT_EQ(reg.GetDataSize(L"Empty"), 0);
    EXPECT_FALSE(reg.ValueExists(L"Other"));
    EXPECT_EQ(reg.GetDataSize(L"Other"), -1);
    // A buffer that is too small throws instead of returning the first 10 bytes.
    EXPECT_THROW(reg.ReadBinaryData(L"PlanColumns", back.data(), 10), ERegistryException);
    EXPECT_THROW(reg.ReadBinaryData(L"Other", back.data(), 10), ERegistryException);
}

TEST_F(Registry, RewriteReplacesTheValueWithoutLeftovers)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(L"Software\\Quendal\\Common", true));
    const BYTE first[] = {1, 2, 3, 4, 5, 6};
    const BYTE second[] = {9, 9};
    reg.WriteBinaryData(L"v", first, 6);
    reg.WriteBinaryData(L"v", second, 2);
    BYTE back[8] = {};
    EXPECT_EQ(reg.ReadBinaryData(L"v", back, 8), 2);
    EXPECT_EQ(back[0], 9);
    // The shorter second write must not keep bytes 3 to 6 of the first, nor leave a second file
    // next to it.
    EXPECT_EQ(Files(), (std::set<std::string>{"k_software/k_quendal/k_common/v_v.bin"}));
}

TEST_F(Registry, NamesNeverFormAPath)
{
    const std::vector<std::wstring> names = {
        L"..", L".", L"../../escape", L"a/b", L"/etc/passwd", L"", L"Zaż\u00F3\u0142\u0107 g\u0119\u015Bl\u0105",
        L"tab\there", L"\U0001F600",
    };
    TRegistry reg;
    // Only the backslash separates keys, and the trailing one adds no level. Dots and the slash
    // stay inside a name and are escaped, which gives three folders here.
    ASSERT_TRUE(reg.OpenKey(L"..\\..\\Keys/with..dots\\", true));
    for (const std::wstring& name : names) {
        const BYTE b = 1;
        reg.WriteBinaryData(name, &b, 1);
    }
    std::set<std::string> files = Files();
    EXPECT_EQ(files.size(), names.size()) << "every name is a file of its own";
    for (const std::string& f : files) {
        // This prefix is 44 characters long, so the search from 45 starts beyond its separators; a
        // slash found there would mean that a value name had made a folder.
        EXPECT_EQ(f.rfind("k_%2E%2E/k_%2E%2E/k_keys%2Fwith%2E%2Edots/v_", 0), 0u) << f;
        EXPECT_EQ(f.find('/', 45), std::string::npos) << f;
    }
    for (const std::wstring& name : names)
        EXPECT_EQ(reg.GetDataSize(name), 1);
    EXPECT_TRUE(reg.OpenKey(L"Sub", true)) << "a path without a backslash opens below the open key";
    EXPECT_EQ(reg.CurrentPath(), L"..\\..\\Keys/with..dots\\Sub");

    // 300 characters exceed the 255 bytes that common file systems allow for one name.
    std::wstring longName(300, L'x');
    EXPECT_THROW(reg.WriteBinaryData(longName, "", 0), ERegistryException);
    EXPECT_FALSE(reg.OpenKey(longName, true));
}

TEST_F(Registry, OnlyTheCurrentUserOpens)
{
    TRegistry reg;
    reg.RootKey = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
    EXPECT_FALSE(reg.OpenKey(L"Software", true));
    EXPECT_FALSE(reg.KeyExists(L"Software"));
    EXPECT_THROW(reg.WriteBinaryData(L"v", "x", 1), ERegistryException) << "no key is open";
    EXPECT_TRUE(Files().empty());
}

// Without a configuration folder or a home, no key opens: nothing goes to a
// shared folder in their place.
TEST_F(Registry, WithoutAHomeNoKeyOpens)
{
    const char* home = std::getenv("HOME");
    // The text is copied because the pointer from getenv need not stay valid once the variable is
    // removed; later the pointer serves just as a null test.
    const std::string saved = home ? home : "";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    TRegistry reg;
    EXPECT_EQ(TRegistry::RootFolder(), "");
    EXPECT_FALSE(reg.OpenKey(L"Software\\Quendal\\Common", true));
    EXPECT_FALSE(reg.KeyExists(L"Software"));
    setenv("HOME", "relative/home", 1);
    EXPECT_FALSE(reg.OpenKey(L"Software", true)) << "a relative home names no folder";
    EXPECT_FALSE(fs::exists("relative"));
    if (home)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_FALSE(fs::exists("/tmp/.config/lumora/registry/hkey_current_user/k_Software"));
}

TEST_F(Registry, FailedWriteThrowsAndLeavesNoTemporaryFile)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(L"K", true));
    // A folder in the value's place makes the final rename fail.
    fs::path blocker = fs::path(TRegistry::RootFolder()) / "k_k" / "v_v.bin";
    // A rename cannot put a file over a folder. Files() ignores folders, so the set stays empty
    // unless a temporary file was left.
    fs::create_directories(blocker / "inside");
    const BYTE fresh[] = {8, 8};
    EXPECT_THROW(reg.WriteBinaryData(L"v", fresh, 2), ERegistryException);
    EXPECT_TRUE(Files().empty());
}

} // namespace
