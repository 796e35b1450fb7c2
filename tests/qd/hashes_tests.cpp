/*
 * Checks the hash steps for texts, doubles and bools against fixed values. A step multiplies the
 * running hash by a prime and then XORs a value in, so steps chain by passing one result as the
 * next start.
 */
#include "qd/hashes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

TEST(Hashes, TextHashTable)
{
    struct Row {
        const wchar_t* text;
        std::uint64_t hash;
    };
    // Null and empty texts take no step and give the start value; "a" takes one: the start times
    // 16777619, XOR 0x61.
    const Row rows[] = {
        {nullptr, 0x811C9DC5u},
        {L"", 0x811C9DC5u},
        {L"a", 0x00811D69050C5D7Eu},
        {L"abc", 0xFB2E14EE439C2F4Bu},
        // Two different texts with one hash: the string pool must tell them apart.
        {L"e09624565f5aa894", 0x0803B7F47F7C0CA3u},
        {L"7bf87181418d46d9", 0x0803B7F47F7C0CA3u},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text_hash(row.text), row.hash) << (row.text ? "text" : "null");
}

TEST(Hashes, TextHashStepChainsAndCountsUtf16Units)
{
    EXPECT_EQ(text_hash_step(text_hash(L"ab"), L"c"), text_hash(L"abc"));
    EXPECT_EQ(text_hash_step(42, nullptr), 42u);
    // Every step multiplies before mixing the unit in.
    std::uint64_t h = QD_HASH_START;
    // The emoji is one code point but two UTF-16 units, so it takes two steps even where wchar_t
    // is 32 bits wide.
    for (std::uint64_t unit : {0xD83Du, 0xDE00u})
        h = h * 16777619u ^ unit;
    EXPECT_EQ(text_hash(L"\U0001F600"), h);
    EXPECT_EQ(text_hash(L"\u0105"), (QD_HASH_START * QD_HASH_PRIME) ^ 0x105u);
}

TEST(Hashes, DoubleAndBoolSteps)
{
    const std::uint64_t seed = 0xFEDCBA9876543210u;  // the product wraps
    // The two zeros compare equal but differ in the sign bit, so hashing raw bits would separate
    // them.
    EXPECT_EQ(double_hash(seed, 0.0), double_hash(seed, -0.0));
    EXPECT_EQ(double_hash(seed, 0.0), (seed * 16777619u) ^ 0x58FB2A48B1F65400u);
    EXPECT_NE(double_hash(seed, 1.0), double_hash(seed, 2.0));

    double nan = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t bits;
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(double_hash(seed, nan), (seed * 16777619u) ^ bits);

    EXPECT_EQ(bool_hash(seed, true), (seed * 16777619u) ^ 0x4D26D3A99A4DA800u);
    EXPECT_EQ(bool_hash(seed, false), (seed * 16777619u) ^ 0x762F4E5DEC5E9C00u);
}
