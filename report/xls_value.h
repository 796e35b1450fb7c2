// A value of the in-memory report sheet: empty, text, number or yes/no.
#pragma once

#include <cstdint>
#include <string>

namespace xls {

// Colours of the sheet are 0x00BBGGRR; this one means "not set".
constexpr std::uint32_t NotSet = 0x1FFFFFFF;

class Value {
public:
    enum Kind : std::int32_t { Empty = 0, Text = 1, Number = 2, Bool = 3 };

    std::int32_t kind = Empty;
    std::wstring text;
    double number = 0.0;

    // The text form: the text; the number rounded to 6 decimals in general
    // form with the user's decimal separator; "yes"/"no"; empty otherwise.
    std::wstring ToString() const;

    // Puts one more value into a cell that may already hold one: an empty
    // value takes it, an equal value of the same kind stays, anything else
    // becomes the joined text "old; new".
    void AddText(const std::wstring& value);
    void AddNumber(double value);
    void AddBool(bool value);

    // The ordering of grouping and sorting, a strict weak ordering over any
    // mix of kinds: empty values and empty texts first; numbers by value;
    // texts and yes/no ("yes", "no") by the user's collation, case-sensitive;
    // a text against a number as their text forms compare where that holds
    // for every number (a word after the numbers), else after the numbers.
    static bool Less(const Value& a, const Value& b);

    // Mixes the value into a hash of the row merging.
    static std::uint64_t Hash(const Value& value, std::uint64_t seed);

private:
    void BecomeJoinedText(const std::wstring& added);
};

// Strict weak ordering of values for ordered maps.
struct ValueLess {
    bool operator()(const Value& a, const Value& b) const { return Value::Less(a, b); }
};

// The number in the report's text form (rounded to 6 decimals, general form).
std::wstring NumberText(double number);

}  // namespace xls
