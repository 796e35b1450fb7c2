/*
 * Converts the DOM's typed values into text and back into booleans, integers and doubles. Each
 * conversion switches on kind_ and reads the one member that kind fills, with booleans kept as 0
 * or 1 in unsigned_. Texts pass through AsciiCore, which trims and narrows them, and then through
 * ParseWhole, which must consume every character. The 32-bit conversions go through the 64-bit
 * ones or their text parsers and then check the narrower range. Whatever does not fit ends in
 * CastError, never in a rounded or clamped value.
 */
#include "platform/xmldom/ole_variant.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>
#include <optional>

#include <pugixml.hpp>

namespace {

const char* KindName(OleVariant::Kind kind)
{
    switch (kind) {
    case OleVariant::Kind::Null: return "a null value";
    case OleVariant::Kind::Text: return "a text";
    case OleVariant::Kind::Bool: return "a boolean";
    case OleVariant::Kind::Int:
    case OleVariant::Kind::UInt: return "an integer";
    case OleVariant::Kind::Double: return "a number";
    }
    // Reached only by a value outside the enumerators.
    return "a value";
}

[[noreturn]] void CastError(const std::wstring& text, const char* target)
{
    throw EVariantTypeCastError(L"Could not convert \"" + text + L"\" into " + pugi::as_wide(target));
}

[[noreturn]] void CastError(OleVariant::Kind kind, const char* target)
{
    throw EVariantTypeCastError(pugi::as_wide(std::string("Could not convert ") + KindName(kind) + " into " + target));
}

// The text without surrounding blanks, as plain ASCII; none when it holds
// anything outside ASCII (no number or boolean text does).
std::optional<std::string> AsciiCore(const std::wstring& text)
{
    // Only blanks at the ends go: " 12 " gives "12", while "1 2" keeps its inner blank and later
    // fails to parse. A text of blanks alone gives an empty string, not none, so callers test for
    // both.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    std::string result;
    result.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        // The test for 0 or less also refuses a NUL, and negative values where wchar_t is signed.
        if (text[i] <= 0 || text[i] > 0x7F)
            return std::nullopt;
        result.push_back(static_cast<char>(text[i]));
    }
    return result;
}

// Parses the whole of `core` as T; none on any foreign character or overflow.
template <typename T>
std::optional<T> ParseWhole(const std::string& core, std::size_t skip = 0)
{
    // Nothing is left after the skipped sign, as in a lone "+".
    if (core.size() <= skip)
        return std::nullopt;
    T value{};
    const char* begin = core.data() + skip;
    const char* end = core.data() + core.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Stopping early counts as failure: "12x" reads 12 but leaves ptr at "x", so the result is
    // none.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> TextToInt64(const std::wstring& text)
{
    auto core = AsciiCore(text);
    if (!core || core->empty())
        return std::nullopt;
    // from_chars takes "-" but not "+"; a sign must be followed by a digit.
    if ((*core)[0] == '+') {
        // With the plus skipped, "+-5" would otherwise be read as -5.
        if (core->size() < 2 || (*core)[1] == '-')
            return std::nullopt;
        return ParseWhole<std::int64_t>(*core, 1);
    }
    return ParseWhole<std::int64_t>(*core);
}

std::optional<std::uint64_t> TextToUInt64(const std::wstring& text)
{
    auto core = AsciiCore(text);
    if (!core || core->empty())
        return std::nullopt;
    // A minus is refused even for zero, so "-0" is no unsigned number.
    if ((*core)[0] == '-')
        return std::nullopt;
    if ((*core)[0] == '+') {
        if (core->size() < 2 || (*core)[1] == '-' || (*core)[1] == '+')
            return std::nullopt;
        return ParseWhole<std::uint64_t>(*core, 1);
    }
    return ParseWhole<std::uint64_t>(*core);
}

// The word must be given in lower case, since only the text is folded. The last test refuses
// longer texts, such as "trueish" against "true".
bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    std::size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return i == text.size();
}

} // namespace

std::wstring OleVariant::ToText() const
{
    switch (kind_) {
    case Kind::Null: return L"";
    case Kind::Text: return text_;
    case Kind::Bool: return unsigned_ ? L"true" : L"false";
    case Kind::Int: return std::to_wstring(signed_);
    case Kind::UInt: return std::to_wstring(unsigned_);
    case Kind::Double: {
        char buffer[64];
        // The shortest form of a double fits well within 64 characters, so the error code is not
        // looked at. The result is ASCII, so widening it character by character is exact.
        auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, double_);
        return std::wstring(buffer, ptr);
    }
    }
    return L"";
}

bool OleVariant::ToBool() const
{
    switch (kind_) {
    case Kind::Bool:
    case Kind::UInt: return unsigned_ != 0;
    case Kind::Int: return signed_ != 0;
    case Kind::Double: return double_ != 0.0;
    case Kind::Text: {
        auto core = AsciiCore(text_);
        if (core && EqualsIgnoringCase(*core, "true"))
            return true;
        if (core && EqualsIgnoringCase(*core, "false"))
            return false;
        // The words are tried first, then an integer: "2" is true and "0" is false, while "yes"
        // and "1.5" throw.
        if (auto number = TextToInt64(text_))
            return *number != 0;
        CastError(text_, "a boolean");
    }
    case Kind::Null: break;
    }
    CastError(kind_, "a boolean");
}

std::int64_t OleVariant::ToInt64() const
{
    switch (kind_) {
    case Kind::Bool: return unsigned_ ? 1 : 0;
    case Kind::Int: return signed_;
    case Kind::UInt:
        // Values above 9223372036854775807 would turn negative in the cast.
        if (unsigned_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            break;
        return static_cast<std::int64_t>(unsigned_);
    case Kind::Double:
        // The bounds are -2^63 and 2^63. The lower one is itself an int64 and is allowed; the
        // upper one is one past the largest and is not. A NaN fails the trunc comparison, as it
        // never equals itself, and infinities fail the range, so the cast below is defined.
        if (std::trunc(double_) != double_ || !(double_ >= -9.2233720368547758e18 && double_ < 9.2233720368547758e18))
            break;
        return static_cast<std::int64_t>(double_);
    case Kind::Text:
        if (auto number = TextToInt64(text_))
            return *number;
        CastError(text_, "a 64-bit integer");
    case Kind::Null: break;
    }
    CastError(kind_, "a 64-bit integer");
}

std::uint64_t OleVariant::ToUInt64() const
{
    switch (kind_) {
    case Kind::Bool:
    case Kind::UInt: return unsigned_;
    case Kind::Int:
        if (signed_ < 0)
            break;
        return static_cast<std::uint64_t>(signed_);
    case Kind::Double:
        // The upper bound is 2^64, one past the largest value, and so is excluded. 3.0 passes;
        // 3.5, -1.0 and NaN do not.
        if (std::trunc(double_) != double_ || !(double_ >= 0.0 && double_ < 1.8446744073709552e19))
            break;
        return static_cast<std::uint64_t>(double_);
    case Kind::Text:
        if (auto number = TextToUInt64(text_))
            return *number;
        CastError(text_, "an unsigned 64-bit integer");
    case Kind::Null: break;
    }
    CastError(kind_, "an unsigned 64-bit integer");
}

std::int32_t OleVariant::ToInt() const
{
    if (kind_ == Kind::Text) {
        auto number = TextToInt64(text_);
        // Parsing as 64 bits first lets "3000000000" be recognised as a number and then refused
        // for its range.
        if (!number || *number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max())
            CastError(text_, "a 32-bit integer");
        return static_cast<std::int32_t>(*number);
    }
    // Tested before ToInt64 so that a huge unsigned value is reported against the 32-bit type
    // asked for.
    if (kind_ == Kind::UInt && unsigned_ > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        CastError(kind_, "a 32-bit integer");
    std::int64_t number = ToInt64();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        CastError(kind_, "a 32-bit integer");
    return static_cast<std::int32_t>(number);
}

std::uint32_t OleVariant::ToUInt32() const
{
    if (kind_ == Kind::Text) {
        auto number = TextToUInt64(text_);
        if (!number || *number > std::numeric_limits<std::uint32_t>::max())
            CastError(text_, "an unsigned 32-bit integer");
        return static_cast<std::uint32_t>(*number);
    }
    std::uint64_t number = ToUInt64();
    if (number > std::numeric_limits<std::uint32_t>::max())
        CastError(kind_, "an unsigned 32-bit integer");
    return static_cast<std::uint32_t>(number);
}

double OleVariant::ToDouble() const
{
    switch (kind_) {
    case Kind::Bool:
    case Kind::UInt: return static_cast<double>(unsigned_);
    case Kind::Int: return static_cast<double>(signed_);
    case Kind::Double: return double_;
    case Kind::Text: {
        auto core = AsciiCore(text_);
        if (core && !core->empty()) {
            // from_chars takes no leading plus, so it is skipped here. In "+-5" it is kept, which
            // makes the parse fail.
            std::size_t skip = ((*core)[0] == '+' && core->size() > 1 && (*core)[1] != '-') ? 1 : 0;
            auto number = ParseWhole<double>(*core, skip);
            // from_chars also accepts "inf" and "nan"; the finite test refuses them.
            if (number && std::isfinite(*number))
                return *number;
        }
        CastError(text_, "a number");
    }
    case Kind::Null: break;
    }
    CastError(kind_, "a number");
}
