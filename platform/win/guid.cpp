/*
 * Makes random GUIDs and converts GUIDs to and from their braced text. Both text directions pass
 * through a 16-byte array holding the fields with the most significant byte first, which is the
 * order the digits are printed in, so writer and reader share one table of positions. The random
 * generator is the only state kept between calls, and a mutex guards it.
 */
#include "platform/win/guid.h"

#include <cstring>
#include <cwchar>
#include <mutex>
#include <random>

namespace {

// Character positions of the hexadecimal digits of the registry form,
// byte by byte in the order of the fields.
constexpr int DigitPositions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int HyphenPositions[4] = {9, 14, 19, 24};
constexpr int RegistryFormLength = 38;

// Shifting instead of copying memory makes the result independent of the machine's byte order: a
// Data1 of 0x12345678 gives 12, 34, 56, 78. Data4 is already a byte array and is copied as it is.
void ToBytes(const GUID& guid, std::uint8_t bytes[16])
{
    bytes[0] = static_cast<std::uint8_t>(guid.Data1 >> 24);
    bytes[1] = static_cast<std::uint8_t>(guid.Data1 >> 16);
    bytes[2] = static_cast<std::uint8_t>(guid.Data1 >> 8);
    bytes[3] = static_cast<std::uint8_t>(guid.Data1);
    bytes[4] = static_cast<std::uint8_t>(guid.Data2 >> 8);
    bytes[5] = static_cast<std::uint8_t>(guid.Data2);
    bytes[6] = static_cast<std::uint8_t>(guid.Data3 >> 8);
    bytes[7] = static_cast<std::uint8_t>(guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, 8);
}

// Exact inverse of ToBytes. The bytes of Data1 are widened to unsigned first, since shifting a
// promoted int by 24 could reach its sign bit.
GUID FromBytes(const std::uint8_t bytes[16])
{
    GUID guid;
    guid.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                 (std::uint32_t(bytes[2]) << 8) | bytes[3];
    guid.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

// Answers -1 for anything but a hexadecimal digit, so the caller can test both halves of a byte by
// their sign.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

}  // namespace

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    static std::mutex mutex;
    // Seeded once, on the first call that gets here. Drawing a number changes the engine's state,
    // so both draws happen under the lock.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint8_t bytes[16];
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::uint64_t high = generator(), low = generator();
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<std::uint8_t>(high >> (8 * i));
            bytes[8 + i] = static_cast<std::uint8_t>(low >> (8 * i));
        }
    }
    // Byte 6 is the high byte of Data3, so the third group of the text starts with 4. Byte 8 opens
    // Data4, and its mask leaves 8, 9, A or B as the first digit of the fourth group.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    *guid = FromBytes(bytes);
    return S_OK;
}

int StringFromGUID2(const GUID& guid, wchar_t* buffer, int size)
{
    // Checked before the first write, so a short buffer is left untouched.
    if (!buffer || size < RegistryFormLength + 1)
        return 0;
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::uint8_t bytes[16];
    ToBytes(guid, bytes);
    buffer[0] = L'{';
    for (int position : HyphenPositions)
        buffer[position] = L'-';
    // Byte 4, for example, lands at positions 10 and 11, right after the hyphen at 9.
    for (int i = 0; i < 16; ++i) {
        buffer[DigitPositions[i]] = digits[bytes[i] >> 4];
        buffer[DigitPositions[i] + 1] = digits[bytes[i] & 0x0F];
    }
    buffer[RegistryFormLength - 1] = L'}';
    buffer[RegistryFormLength] = L'\0';
    return RegistryFormLength + 1;
}

HRESULT CLSIDFromString(const wchar_t* text, GUID* guid)
{
    if (!text || !guid)
        return E_INVALIDARG;
    // The exact length is tested first; the fixed positions read below are then all inside the
    // text.
    if (std::wcslen(text) != RegistryFormLength || text[0] != L'{' || text[RegistryFormLength - 1] != L'}')
        return CO_E_CLASSSTRING;
    for (int position : HyphenPositions) {
        if (text[position] != L'-')
            return CO_E_CLASSSTRING;
    }
    // Digits are gathered here and the caller's GUID is assigned only at the end, so a failed
    // parse leaves it unchanged.
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        int high = HexValue(text[DigitPositions[i]]), low = HexValue(text[DigitPositions[i] + 1]);
        if (high < 0 || low < 0)
            return CO_E_CLASSSTRING;
        bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    *guid = FromBytes(bytes);
    return S_OK;
}
