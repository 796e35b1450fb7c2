/*
 * Checks the growth, ownership and null handling of two raw buffers and a zero-terminated string,
 * and the copying of plain C strings. The tests read the public fields data, length, capacity,
 * size and text directly, so they fix the memory layout rules as well as the visible text. Block
 * addresses are compared to show when a call must keep the memory it already has. Each test builds
 * its own objects, so the tests can run in any order.
 */
#include "qd/buffers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

TEST(QdBuff, ByteAppendsDoubleCapacityPlusTwo)
{
    QdBuff buffer;
    EXPECT_EQ(buffer.data, nullptr);
    std::vector<int> capacities;
    // Capacity goes from c to 2 * c + 2 whenever a byte does not fit: 0, 2, 6, 14, 30. Thirty
    // bytes fill the last block exactly, so a fifth growth would mean that the buffer grows too
    // early.
    for (int i = 0; i < 30; ++i) {
        buffer.append_byte(static_cast<char>('a' + i % 26));
        if (capacities.empty() || capacities.back() != buffer.capacity)
            capacities.push_back(buffer.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{2, 6, 14, 30}));
    EXPECT_EQ(buffer.length, 30);
    EXPECT_EQ(std::memcmp(buffer.data, "abcdefghijklmnopqrstuvwxyzabcd", 30), 0);
}

TEST(QdBuff, AppendAndAppendSpace)
{
    QdBuff buffer;
    buffer.append("hello", 5);
    buffer.append(nullptr, 0);  // nothing for n below 1
    buffer.append("x", -3);
    EXPECT_EQ(buffer.length, 5);
    // The returned space already counts towards length: 5 + 3 = 8, and " world" then starts at
    // offset 8. Write through the pointer before the next append, which may have to grow the
    // buffer.
    char* space = buffer.append_space(3);
    ASSERT_NE(space, nullptr);
    std::memcpy(space, "abc", 3);
    buffer.append(" world", 6);
    EXPECT_EQ(std::string(buffer.data, static_cast<std::size_t>(buffer.length)), "helloabc world");
    EXPECT_GE(buffer.capacity, buffer.length);

    QdBuff empty;
    EXPECT_EQ(empty.append_space(0), nullptr);
}

TEST(QdBuff, ReadOnlyViewRefusesAppends)
{
    char outside[] = "view";
    QdBuff view;
    // An owner of 0 marks memory that belongs to someone else, here an array on the stack.
    // Appending must throw before it writes or changes length, because the buffer may neither grow
    // nor free that block.
    view.owner = 0;
    view.data = outside;
    view.length = 4;
    view.capacity = 4;
    EXPECT_THROW(view.append("x", 1), QdReadException);
    EXPECT_THROW(view.append_byte('x'), QdReadException);
    EXPECT_EQ(view.length, 4);
    EXPECT_STREQ(outside, "view");
}  // the view does not free what it does not own

TEST(QdDynBuff, OnlyGrows)
{
    Qd_Dyn_Buff buffer;
    void* first = buffer.ensure(16);
    EXPECT_EQ(buffer.size, 16u);
    // A smaller request returns the same block and leaves the size at 16. After the request for 64
    // the old pointer is not used again, since growing may move the block.
    EXPECT_EQ(buffer.ensure(8), first);
    EXPECT_EQ(buffer.size, 16u);
    buffer.ensure(64);
    EXPECT_EQ(buffer.size, 64u);
    buffer.release();
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
}

TEST(QdStr, AssignAppendAndCharacters)
{
    QdStr s;
    EXPECT_STREQ(s.c_str(), "");
    s.append_char(0);  // no effect on a null string either
    EXPECT_EQ(s.text, nullptr);

    s.assign("abc");
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.length(), 3u);
    // Three characters need four bytes, because the capacity has to include the terminator.
    EXPECT_GE(s.capacity(), 4u);

    s.append("def");
    s.append(nullptr);
    for (char c : std::string("ghijklmnopqrstuvwxyz"))
        s.append_char(c);
    // A zero character is ignored; if it were stored, length() would count a character that
    // c_str() cannot show. The letters add up to 3 + 3 + 20 = 26.
    s.append_char(0);
    EXPECT_STREQ(s.c_str(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(s.length(), 26u);
    EXPECT_GT(s.capacity(), s.length());

    // An empty text keeps the block but empties it.
    char* block = s.text;
    s.assign("");
    EXPECT_EQ(s.text, block);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_STREQ(s.c_str(), "");
    // Null is treated like an empty text and keeps the block too. Of the calls here only release()
    // gives the memory back and makes text null again.
    s.assign(nullptr);
    EXPECT_EQ(s.text, block);

    s.assign("keep");
    s.clear();
    EXPECT_EQ(s.text, block);
    EXPECT_STREQ(s.c_str(), "");
    s.release();
    EXPECT_EQ(s.text, nullptr);
    EXPECT_EQ(s.length(), 0u);

    QdStr built;
    built.append("first");  // append on a null string assigns
    EXPECT_STREQ(built.c_str(), "first");
}

TEST(QdStr, TruncateAndReserve)
{
    QdStr s;
    s.assign("abcdef");
    s.truncate(2);
    EXPECT_STREQ(s.c_str(), "ab");
    EXPECT_EQ(s.length(), 2u);
    // length() counts the added zero bytes, so it gives 4 while c_str() still reads as "ab". The
    // length is therefore not always what strlen would return.
    s.truncate(4);  // extends with zero bytes
    EXPECT_EQ(s.length(), 4u);
    EXPECT_EQ(s.c_str()[4], 0);

    QdStr r;
    // Reserving nothing allocates nothing. A first reserve(10) gives exactly 10 without rounding
    // up, and a later, smaller reserve changes neither block nor capacity.
    r.reserve(0);
    EXPECT_EQ(r.text, nullptr);
    r.reserve(10);
    EXPECT_EQ(r.capacity(), 10u);
    EXPECT_EQ(r.length(), 0u);
    char* block = r.text;
    r.reserve(5);
    EXPECT_EQ(r.text, block);
    EXPECT_EQ(r.capacity(), 10u);
}

TEST(QdStr, Comparisons)
{
    QdStr s;
    // A string without a block equals the empty text, but never a null pointer.
    EXPECT_TRUE(s.equals(""));
    EXPECT_FALSE(s.equals(nullptr));
    EXPECT_FALSE(s.ends_with_ignore_case(""));  // a null string ends with nothing

    s.assign("Plik.XML");
    struct Row {
        const char* text;
        bool equal;
        bool equal_ignore_case;
        bool suffix;
    };
    // "xPlik.XML" is one character longer than the string, so the suffix test must compare lengths
    // before it steps back from the end. The empty text is a suffix here, unlike for the null
    // string above.
    const Row rows[] = {
        {"Plik.XML", true, true, true},
        {"plik.xml", false, true, true},
        {".xml", false, false, true},
        {"ik.XmL", false, false, true},
        {"xPlik.XML", false, false, false},
        {"", false, false, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(s.equals(row.text), row.equal) << row.text;
        EXPECT_EQ(s.equals_ignore_case(row.text), row.equal_ignore_case) << row.text;
        EXPECT_EQ(s.ends_with_ignore_case(row.text), row.suffix) << row.text;
    }
    // Ignoring case, the first difference is l against m in the last place. Against "plik" there
    // is none, and the longer text sorts after its own prefix.
    EXPECT_LT(s.compare_ignore_case("plik.xmm"), 0);
    EXPECT_GT(s.compare_ignore_case("plik"), 0);

    // Polish capitals fold to their small letters in Windows-1250.
    QdStr polish;
    polish.assign("\xA3\xA5\x8C\xAF\xD3");     // ŁĄŚŻÓ
    EXPECT_TRUE(polish.equals_ignore_case("\xB3\xB9\x9C\xBF\xF3"));  // łąśżó
    // Ordered by the language, not by the bytes: Ą comes before b.
    EXPECT_LT(qd_compare_ignore_case("\xA5", "b"), 0);
    EXPECT_EQ(qd_compare_ignore_case(nullptr, ""), 0);
}

TEST(TextCopies, NullTolerantDuplicates)
{
    EXPECT_EQ(strdup_or_null(nullptr), nullptr);
    EXPECT_EQ(wcsdup_or_null(nullptr), nullptr);
    const char* narrow = "tekst";
    char* copy = strdup_or_null(narrow);
    EXPECT_NE(copy, narrow);
    EXPECT_STREQ(copy, narrow);
    // The copies belong to the caller and are released with free, not with delete.
    std::free(copy);
    wchar_t* wide = wcsdup_or_null(L"zażółć");
    EXPECT_STREQ(wide, L"zażółć");
    std::free(wide);
}
