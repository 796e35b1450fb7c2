/*
 * Checks GUID text conversion, GUID creation and the local clock. Text turns a GUID into its
 * registry form for the tests that compare or index that string, and its own length check runs on
 * each use. The tests share no state, so they can run in any order.
 */
#include "platform/win/guid.h"
#include "platform/win/systime.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

namespace {

std::wstring Text(const GUID& guid)
{
    // The form has 38 characters, 32 hex digits, 4 hyphens and 2 braces. The terminator makes 39,
    // and the returned count includes it.
    wchar_t buffer[39];
    EXPECT_EQ(StringFromGUID2(guid, buffer, 39), 39);
    return buffer;
}

TEST(Guid, RegistryFormRoundTrip)
{
    GUID guid;
    guid.Data1 = 0x0123ABCD;
    guid.Data2 = 0x4567;
    guid.Data3 = 0x89EF;
    // Data4 prints byte by byte in stored order, while Data1 to Data3 print as whole numbers.
    const std::uint8_t tail[8] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    std::copy(std::begin(tail), std::end(tail), guid.Data4);
    EXPECT_EQ(Text(guid), L"{0123ABCD-4567-89EF-FEDC-BA9876543210}");

    GUID back;
    EXPECT_EQ(CLSIDFromString(L"{0123abcd-4567-89ef-FEDC-ba9876543210}", &back), S_OK);
    EXPECT_TRUE(back == guid);

    // One short of 39: the call must return 0 instead of cutting the text.
    wchar_t small[38];
    EXPECT_EQ(StringFromGUID2(guid, small, 38), 0);
}

TEST(Guid, RejectsTextsOutsideTheRegistryForm)
{
    const wchar_t* texts[] = {
        L"",
        L"0123ABCD-4567-89EF-FEDC-BA9876543210",
        L"{0123ABCD-4567-89EF-FEDC-BA9876543210",
        L"{0123ABCD-4567-89EF-FEDC-BA98765432100}",
        L"{0123ABCD+4567-89EF-FEDC-BA9876543210}",
        L"{0123ABCG-4567-89EF-FEDC-BA9876543210}",
        L"{0123ABCD-4567-89EF-FEDCB-A9876543210}",
    };
    for (const wchar_t* text : texts) {
        GUID guid;
        EXPECT_EQ(CLSIDFromString(text, &guid), CO_E_CLASSSTRING) << std::wstring(text).size();
    }
    GUID guid;
    EXPECT_EQ(CLSIDFromString(nullptr, &guid), E_INVALIDARG);
}

TEST(Guid, NewGuidsAreRandomVersionFour)
{
    GUID a, b;
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_FALSE(a == b);
    std::wstring text = Text(a);
    // Index 15 is 1 brace + 8 digits + hyphen + 4 digits + hyphen, the version digit. Five further
    // on, index 20 holds the variant, whose top bits 10 allow only 8, 9, A or B.
    EXPECT_EQ(text[15], L'4');
    EXPECT_NE(std::wstring(L"89AB").find(text[20]), std::wstring::npos);
}

TEST(LocalTime, GivesAPlausibleDate)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_GE(now.wMonth, 1);
    EXPECT_LE(now.wMonth, 12);
    EXPECT_GE(now.wDay, 1);
    EXPECT_LE(now.wDay, 31);
    EXPECT_LE(now.wHour, 23);
    EXPECT_LE(now.wDayOfWeek, 6);
    EXPECT_LE(now.wMilliseconds, 999);
}

}  // namespace
