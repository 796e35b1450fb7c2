/*
 * Pins down how QD::StringPool stores texts in its chunks: equal texts come back as one pointer,
 * texts with equal hashes stay apart, and a text that does not fit the last chunk opens another.
 * The tests watch the pool through its counts, its write position and its first and last chunk, so
 * they depend on exact byte counts in the arena. The last test is separate and steers
 * SpecialFolder through environment variables.
 */
#include "base/string_pool.h"

#include "qd/hashes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t mib2 = 2097152;
// The boundary tests derive their lengths from this, so they hold for a 2-byte and a 4-byte
// wchar_t alike.
constexpr std::size_t unit = sizeof(wchar_t);

// Bytes a text of n units takes in the arena.
constexpr std::size_t copy_bytes(std::size_t n) { return (n + 1) * unit; }

} // namespace

TEST(StringPool, NullAndEmptyShareOneTextOutsideThePool)
{
    QD::StringPool pool(mib2);
    const wchar_t* a = pool.intern(nullptr);
    const wchar_t* b = pool.intern(L"", 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(pool.chunk_count(), 0u);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(StringPool, SameTextSamePointerWithoutNewBytes)
{
    QD::StringPool pool(mib2);
    const wchar_t* first = pool.intern(L"12.5", 4);
    ASSERT_EQ(pool.chunk_count(), 1u);  // the first text opens the first chunk
    EXPECT_EQ(pool.first_chunk()->size, mib2);
    const std::byte* position = pool.position();

    // A separate buffer with the same characters, so a match must come from the content and not
    // from the address.
    std::wstring again = L"12.5";
    EXPECT_EQ(pool.intern(again.c_str(), static_cast<int>(again.size())), first);
    EXPECT_EQ(pool.intern(again.c_str()), first);
    EXPECT_EQ(pool.position(), position);
    EXPECT_STREQ(first, L"12.5");
    EXPECT_NE(first, again.c_str());
    EXPECT_EQ(pool.size(), 1u);
}

TEST(StringPool, CollidingTextsAreBothKept)
{
    const wchar_t* x = L"e09624565f5aa894";
    const wchar_t* y = L"7bf87181418d46d9";
    // The premise of the test: if text_hash changes, this pair may no longer collide and another
    // pair has to be found.
    ASSERT_EQ(text_hash(x), text_hash(y));
    QD::StringPool pool(mib2);
    const wchar_t* px = pool.intern(x);
    const wchar_t* py = pool.intern(y);
    EXPECT_NE(px, py);
    EXPECT_STREQ(px, x);
    EXPECT_STREQ(py, y);
    EXPECT_EQ(pool.intern(y), py);
    EXPECT_EQ(pool.intern(x), px);
    EXPECT_EQ(pool.size(), 2u);
}

TEST(StringPool, ChunkBoundary)
{
    QD::StringPool pool(mib2);
    // Fill the first chunk up to a copy that would end exactly at its end.
    std::size_t first_units = mib2 / unit / 2;
    std::wstring big(first_units, L'a');
    const wchar_t* a = pool.intern(big.c_str());
    // With a 4-byte unit the first copy takes 262145 * 4 = 1048580 bytes and leaves 1048572;
    // 262142 units plus the terminator take exactly those.
    std::size_t left = mib2 - copy_bytes(first_units);
    std::wstring exact(left / unit - 1, L'b');
    ASSERT_EQ(copy_bytes(exact.size()), left);

    const wchar_t* b = pool.intern(exact.c_str());
    ASSERT_EQ(pool.chunk_count(), 2u);  // exactly at the end: a new chunk
    EXPECT_EQ(reinterpret_cast<const std::byte*>(b), pool.last_chunk()->buffer.get());
    EXPECT_EQ(pool.last_chunk()->size, mib2);
    EXPECT_EQ(reinterpret_cast<const std::byte*>(a), pool.first_chunk()->buffer.get());

    // One unit shorter fits where the longer one did not.
    QD::StringPool second(mib2);
    second.intern(big.c_str());
    second.intern(exact.substr(1).c_str());
    EXPECT_EQ(second.chunk_count(), 1u);
}

TEST(StringPool, OversizedTextGetsItsOwnChunk)
{
    QD::StringPool pool(mib2);
    pool.intern(L"small");
    // With a 4-byte unit these 524298 units plus the terminator take 2097196 bytes, 44 more than a
    // normal chunk.
    std::wstring huge(mib2 / unit + 10, L'h');
    const wchar_t* h = pool.intern(huge.c_str(), static_cast<int>(huge.size()));
    ASSERT_EQ(pool.chunk_count(), 2u);
    EXPECT_EQ(pool.last_chunk()->size, copy_bytes(huge.size()));
    EXPECT_EQ(std::wstring(h), huge);
    pool.intern(L"after");  // the next text opens another chunk
    EXPECT_EQ(pool.chunk_count(), 3u);
    EXPECT_EQ(pool.last_chunk()->size, mib2);
}

TEST(StringPool, GlobalPoolStartsEmpty)
{
    EXPECT_EQ(QD::g_string_pool.chunk_size(), mib2);
    // The global pool may already hold texts of other code in this process, so the test compares
    // pointers and not counts.
    const wchar_t* t = QD::g_string_pool.intern(L"global");
    EXPECT_EQ(QD::g_string_pool.intern(L"global"), t);
}

TEST(SpecialFolder, KindsAndFailure)
{
    // setenv may invalidate the text getenv returned, hence the copy into a string before HOME
    // changes.
    const char* old_home = std::getenv("HOME");
    std::string saved = old_home ? old_home : "";
    setenv("HOME", "/home/pool", 1);
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CONFIG_HOME", "/roaming", 1);
    setenv("XDG_DATA_DIRS", "/shared/data", 1);
    struct Row {
        int kind;
        const wchar_t* folder;
    };
    // With XDG_DATA_HOME unset, kind 0 falls back to .local/share under HOME, and 3 and -1 give
    // the same folder as 0.
    const Row rows[] = {
        {0, L"/home/pool/.local/share"}, {3, L"/home/pool/.local/share"}, {-1, L"/home/pool/.local/share"},
        {1, L"/roaming"},                {2, L"/shared/data"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SpecialFolder(row.kind), row.folder) << row.kind;

    std::string too_long = "/" + std::string(400, 'x');
    setenv("XDG_DATA_HOME", too_long.c_str(), 1);
    EXPECT_EQ(SpecialFolder(0), L"");  // the shell call fails
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_DIRS");
    setenv("HOME", saved.c_str(), 1);
}
