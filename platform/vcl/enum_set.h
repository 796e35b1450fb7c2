// A set of enumeration values (the Pascal "set of" the visual classes use:
// font styles, shift states, anchors, border icons).
#pragma once

#include <cstdint>
#include <initializer_list>

// The set is one 64-bit mask in which each member is the bit at its enumerator's value, so those
// values must lie from 0 to 63. Adding a member twice or removing an absent one changes nothing.
template <class E>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr EnumSet& operator<<(E e)
    {
        bits_ |= bit(e);
        return *this;
    }
    constexpr EnumSet& operator>>(E e)
    {
        bits_ &= ~bit(e);
        return *this;
    }
    // Union, difference and intersection, as in Pascal; both operands stay unchanged.
    constexpr EnumSet operator+(EnumSet o) const { return from_bits(bits_ | o.bits_); }
    constexpr EnumSet operator-(EnumSet o) const { return from_bits(bits_ & ~o.bits_); }
    constexpr EnumSet operator*(EnumSet o) const { return from_bits(bits_ & o.bits_); }
    constexpr bool operator==(const EnumSet&) const = default;
    constexpr std::uint64_t bits() const { return bits_; }
    static constexpr EnumSet from_bits(std::uint64_t b)
    {
        EnumSet s;
        s.bits_ = b;
        return s;
    }

private:
    // The 1 is widened before the shift, since a 32-bit one could not reach the upper values.
    // Value 3 gives 8.
    static constexpr std::uint64_t bit(E e) { return std::uint64_t{1} << static_cast<int>(e); }
    std::uint64_t bits_ = 0;
};
