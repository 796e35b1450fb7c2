// Module lookup on the dynamic loader, and the UTF-8 conversion of names.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/module.h"
#include "platform/win/utf8.h"
#include "tests/support/host_fixture.h"

namespace {

using lumora_test::TempFolder;
using lumora_test::TestModule;

// On this loader a plain symbol lookup on a handle also searches the library's dependencies, so
// malloc would be found through the module. The lookup must therefore check which module a symbol
// came from.
TEST(ModuleLookup, ProceduresComeOnlyFromTheModuleAsked)
{
    TempFolder folder;
    // Declared after the folder, so it is destroyed first, while the folder object still exists.
    TestModule module(folder.Path(), "probe.so");
    EXPECT_NE(GetProcAddress(module.Handle(), "lumora_test_module_marker"), nullptr);
    EXPECT_EQ(GetProcAddress(module.Handle(), "malloc"), nullptr);       // in a dependency only
    // A null name gives the program itself, which does not have the marker.
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), "lumora_test_module_marker"), nullptr);
    EXPECT_EQ(GetProcAddress(module.Handle(), "no_such_name"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "malloc"), nullptr);
}

TEST(ModuleLookup, HandlesByPathOrFileName)
{
    TempFolder folder;
    TestModule module(folder.Path(), "probe.so");
    EXPECT_EQ(GetModuleHandleW(module.Path().wstring().c_str()), module.Handle());
    // A bare file name is enough to find a module that is already loaded.
    EXPECT_EQ(GetModuleHandleW(L"probe.so"), module.Handle());
    EXPECT_EQ(GetModuleHandleW(L"not-loaded.so"), nullptr);
    EXPECT_EQ(GetModuleHandleW((folder.Path() / "missing.so").wstring().c_str()), nullptr);
}

TEST(ModuleLookup, FileNamesAreFullAndCutToTheBuffer)
{
    TempFolder folder;
    TestModule module(folder.Path(), "probe.so");
    wchar_t path[260];
    std::wstring expected = module.Path().wstring();
    EXPECT_EQ(GetModuleFileNameW(module.Handle(), path, 260), expected.size());
    EXPECT_EQ(std::wstring(path), expected);
    wchar_t small[5];
    // When the path is cut, the result is the buffer size, 5: four characters and a terminator.
    // When it fits, as above, the result leaves the terminator out.
    EXPECT_EQ(GetModuleFileNameW(module.Handle(), small, 5), 5u);
    EXPECT_EQ(std::wstring(small), expected.substr(0, 4));
    EXPECT_GT(GetModuleFileNameW(nullptr, path, 260), 0u); // the program itself
    // A leading separator shows the path is absolute.
    EXPECT_EQ(path[0], PathDelim);
}

TEST(Utf8, RoundTripsAndReplacesBrokenInput)
{
    // The samples take one, two, three and four bytes in UTF-8.
    std::wstring text = L"Zeichen \u00e9\u0159 \u20ac \U0001F3E0";
    EXPECT_EQ(win::FromUtf8(win::ToUtf8(text)), text);
    // A sequence that starts well but breaks off gives one U+FFFD, so e2 82 gives one. Bytes that
    // can't begin or continue a valid sequence give one each: c0 af gives two, ed a0 80 three. The
    // literal "\xff" "b" is split because b is a hex digit and would join the escape.
    struct Case {
        const char* bytes;
        const wchar_t* wide;
    } cases[] = {
        {"a\xff" "b", L"a\uFFFDb"},          // a byte that starts nothing
        {"\xc3", L"\uFFFD"},                 // cut short at the end
        {"\xc0\xaf", L"\uFFFD\uFFFD"},       // an overlong form
        {"\xed\xa0\x80!", L"\uFFFD\uFFFD\uFFFD!"}, // a surrogate
        {"\xe2\x82" "x", L"\uFFFDx"},        // a broken sequence
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::FromUtf8(c.bytes), c.wide) << c.bytes;
    // 0x110000 is one past the last code point, 0x10FFFF, so it has no UTF-8 form.
    EXPECT_EQ(win::ToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "?");
}

} // namespace
