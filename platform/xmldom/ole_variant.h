// The typed value that passes through the XML DOM: attribute and node values
// are written from typed values and read back as text, converted on demand.
// Conversions are strict: a text that is not exactly a value of the asked
// type throws EVariantTypeCastError, where a lenient parser would guess.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vcl/system.h"

// Raised when a value cannot be converted into the asked type.
class EVariantTypeCastError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A value of one of the kinds the DOM carries; Null stands for "no value".
class OleVariant {
public:
    enum class Kind { Null, Text, Bool, Int, UInt, Double };

    // Null value.
    OleVariant() = default;
    OleVariant(const std::wstring& text) : kind_(Kind::Text), text_(text) {}
    OleVariant(const wchar_t* text) : kind_(Kind::Text), text_(text ? text : L"") {}
    OleVariant(bool value) : kind_(Kind::Bool), unsigned_(value ? 1 : 0) {}
    OleVariant(int value) : kind_(Kind::Int), signed_(value) {}
    OleVariant(long value) : kind_(Kind::Int), signed_(value) {}
    OleVariant(long long value) : kind_(Kind::Int), signed_(value) {}
    OleVariant(unsigned value) : kind_(Kind::UInt), unsigned_(value) {}
    OleVariant(unsigned long value) : kind_(Kind::UInt), unsigned_(value) {}
    OleVariant(unsigned long long value) : kind_(Kind::UInt), unsigned_(value) {}
    OleVariant(double value) : kind_(Kind::Double), double_(value) {}

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }

    // Text form: booleans "true"/"false", integers in decimal, doubles in the
    // shortest form that reads back to the same number with "." as decimal
    // point; Null gives the empty text.
    std::wstring ToText() const;
    // "true"/"false" in any case, or a decimal integer (non-zero is true).
    bool ToBool() const;
    std::int32_t ToInt() const;
    std::uint32_t ToUInt32() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;
    // A finite decimal number with "." as decimal point, exponent allowed.
    double ToDouble() const;

private:
    Kind kind_ = Kind::Null;
    std::wstring text_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0.0;
};
