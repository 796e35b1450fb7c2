// The 64-bit hash steps with which the report engine finds equal rows.
// Arithmetic is modulo 2^64 with the prime 16777619.
#pragma once

#include <cstdint>

constexpr std::uint64_t QD_HASH_PRIME = 16777619u;
constexpr std::uint64_t QD_HASH_START = 0x811C9DC5u;

// Mixes the text's 16-bit units in (a character beyond U+FFFF counts as its
// two UTF-16 units); a null text leaves the hash unchanged.
std::uint64_t text_hash_step(std::uint64_t hash, const wchar_t* text);
// text_hash_step from the start value.
std::uint64_t text_hash(const wchar_t* text);
// Mixes a number in; both zeros hash alike.
std::uint64_t double_hash(std::uint64_t hash, double value);
std::uint64_t bool_hash(std::uint64_t hash, bool value);
