/*
 * Checks that one process-wide user locale supplies separators and names and steers string
 * comparison, and also covers logical ordering and the ANSI code page. SetUserLocale takes either
 * a locale name or an edited UserLocale, and GetUserLocale returns the current one. Because the
 * choice outlives a test, the fixture goes back to en_US after each.
 */
#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override { SetUserLocale("en_US"); }
};

// Lengths of -1 make the call read up to the terminators.
int compare(const std::wstring& a, const std::wstring& b, DWORD flags = 0)
{
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a.c_str(), -1, b.c_str(), -1);
}

TEST_F(LocaleTest, SeparatorsAndNamesComeFromTheChosenLocale)
{
    SetUserLocale("pl_PL");
    // This reference is read only before the next SetUserLocale; a new one is taken after it.
    const UserLocale& pl = GetUserLocale();
    EXPECT_EQ(pl.decimal_separator, L',');
    EXPECT_EQ(pl.long_month_names.at(0), L"styczeń");
    EXPECT_EQ(pl.long_month_names.at(11), L"grudzień");
    ASSERT_EQ(pl.long_day_names.size(), 7u);
    // Day names start at Sunday.
    EXPECT_EQ(pl.long_day_names[0], L"niedziela");

    SetUserLocale("en_US");
    const UserLocale& en = GetUserLocale();
    EXPECT_EQ(en.decimal_separator, L'.');
    EXPECT_EQ(en.thousand_separator, L',');
    EXPECT_EQ(en.short_month_names.at(8), L"Sep");
}

TEST_F(LocaleTest, ListenersHearEveryChange)
{
    // The listener stays registered after the test; it holds its own count.
    auto calls = std::make_shared<int>(0);
    AddUserLocaleListener([calls] { ++*calls; });
    SetUserLocale("de_DE");
    // A copy is edited and set whole. That notifies as well, so the count is 1 after de_DE and 2
    // here; the fixture's reset comes after the check.
    UserLocale custom = GetUserLocale();
    custom.decimal_separator = L'#';
    SetUserLocale(custom);
    EXPECT_EQ(*calls, 2);
    EXPECT_EQ(GetUserLocale().decimal_separator, L'#');
}

TEST_F(LocaleTest, CompareStringFollowsTheLocaleCollation)
{
    SetUserLocale("pl_PL");
    // Polish sorts a-ogonek between a and b, where code points put it after z.
    EXPECT_EQ(compare(L"ąb", L"b"), CSTR_LESS_THAN);
    // The first letter decides: were ą a mere variant of a, b before z would give the opposite
    // result. Ł after L works the same way below.
    EXPECT_EQ(compare(L"ąb", L"az"), CSTR_GREATER_THAN);
    EXPECT_EQ(compare(L"Łódź", L"Lublin"), CSTR_GREATER_THAN);
    // Case matters without the flag, not with it.
    EXPECT_NE(compare(L"abc", L"ABC"), CSTR_EQUAL);
    EXPECT_EQ(compare(L"abc", L"ABC", NORM_IGNORECASE), CSTR_EQUAL);
    EXPECT_EQ(compare(L"", L"a"), CSTR_LESS_THAN);
    // Explicit lengths cut the texts.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, L"abX", 2, L"abY", 2), CSTR_EQUAL);
    // 0 means failure and lies outside the three comparison results.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, L"a", -1), 0);
}

TEST_F(LocaleTest, LogicalOrderComparesDigitRunsAsNumbers)
{
    // Results are compared exactly, not just by sign. In file2 and file10 the runs count as 2 and
    // 10, though the character 2 sorts after 1; 9 and 09 are equal, so leading zeros do not break
    // the tie.
    struct Row {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    } rows[] = {
        {L"file2", L"file10", -1},
        {L"file10", L"file2", 1},
        {L"File2", L"file2", 0},
        {L"a", L"B", -1},
        {L"x9y", L"x09y", 0},
        {L"", L"a", -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StrCmpLogicalW(row.a, row.b), row.expected) << std::wstring(row.a) << L" vs " << row.b;
}

TEST_F(LocaleTest, AnsiCodePageIsWindows1250)
{
    const std::wstring polish = L"zażółć gęślą jaźń";
    std::string ansi = WideToAnsi(polish);
    // Each of these letters takes one byte in the code page, so the lengths match and index 2 is
    // the same letter in both.
    EXPECT_EQ(ansi.size(), polish.size());
    EXPECT_EQ(static_cast<unsigned char>(ansi[2]), 0xBF);  // ż
    EXPECT_EQ(static_cast<unsigned char>(WideToAnsi(L"ą")[0]), 0xB9);
    EXPECT_EQ(AnsiToWide(ansi), polish);
    // A character the code page lacks turns into a question mark.
    EXPECT_EQ(WideToAnsi(L"a\u4E2Db"), "a?b");
}

}  // namespace
