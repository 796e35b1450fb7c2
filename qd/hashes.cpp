/*
 * Folds texts, numbers and flags into a running 64-bit hash, each step multiplying the old value
 * before the XOR, so the order of the steps changes the result.
 */
#include "qd/hashes.h"

#include <cstring>

namespace {

inline std::uint64_t mix(std::uint64_t hash, std::uint64_t unit) { return (hash * QD_HASH_PRIME) ^ unit; }

} // namespace

std::uint64_t text_hash_step(std::uint64_t hash, const wchar_t* text)
{
    if (!text)
        return hash;
    for (; *text; ++text) {
        auto c = static_cast<std::uint32_t>(*text);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            // U+1F600 becomes 0xF600 here and is mixed as 0xD83D, then 0xDE00.
            c -= 0x10000;
            hash = mix(hash, 0xD800 + (c >> 10));
            hash = mix(hash, 0xDC00 + (c & 0x3FF));
        } else {
            hash = mix(hash, c & 0xFFFF);
        }
    }
    return hash;
}

std::uint64_t text_hash(const wchar_t* text) { return text_hash_step(QD_HASH_START, text); }

std::uint64_t double_hash(std::uint64_t hash, double value)
{
    std::uint64_t bits;
    // -0.0 also compares equal to 0.0 although its bits differ.
    if (value == 0.0) {
        bits = 0x58FB2A48B1F65400u;
    } else {
        std::memcpy(&bits, &value, sizeof bits);
    }
    return mix(hash, bits);
}

std::uint64_t bool_hash(std::uint64_t hash, bool value)
{
    return mix(hash, value ? 0x4D26D3A99A4DA800u : 0x762F4E5DEC5E9C00u);
}
