/*
 * Converts text between Windows-1250, ISO-8859-2, UTF-8 and wide characters. The wide conversions
 * go character by character through w1250_high, read by position one way and searched the other
 * way. utf8_to_w1250 chooses a path by the lead byte; its helpers answer listed sequences directly
 * and can compute the character and search the same table for others. w1250_to_utf8 uses the
 * separate table of Polish letters and copies other bytes unchanged, so it does not encode the
 * whole code page.
 */
#include "qd/code_page.h"

#include <cstring>

namespace {

// Characters of the bytes 0x80 to 0xFF; the five bytes without a character
// stand for the control character of the same number.
const char16_t w1250_high[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The eighteen Polish letters: Windows-1250 byte and UTF-8 second byte
// (lead C3 for Ó and ó, C4 or C5 as the character's number says).
struct Polish_Letter {
    unsigned char w1250;
    unsigned char utf8_lead;
    unsigned char utf8_second;
};

// The UTF-8 pair carries the character's number: C4 84 is (4 << 6) | 4 = 0x104, Ą, which
// w1250_high also has at byte A5. A changed row must agree with that table and with the switches
// in c4_pair, c5_pair and two_byte_pair.
const Polish_Letter polish_letters[] = {
    {0xA5, 0xC4, 0x84}, {0xB9, 0xC4, 0x85}, {0xC6, 0xC4, 0x86}, {0xE6, 0xC4, 0x87},
    {0xCA, 0xC4, 0x98}, {0xEA, 0xC4, 0x99}, {0xA3, 0xC5, 0x81}, {0xB3, 0xC5, 0x82},
    {0xD1, 0xC5, 0x83}, {0xF1, 0xC5, 0x84}, {0xD3, 0xC3, 0x93}, {0xF3, 0xC3, 0xB3},
    {0x8C, 0xC5, 0x9A}, {0x9C, 0xC5, 0x9B}, {0x8F, 0xC5, 0xB9}, {0x9F, 0xC5, 0xBA},
    {0xAF, 0xC5, 0xBB}, {0xBF, 0xC5, 0xBC},
};

// Null means that the byte is no Polish letter outside ASCII; w1250_to_utf8 then copies it as it
// is.
const Polish_Letter* polish_letter_of_byte(unsigned char byte)
{
    for (const Polish_Letter& letter : polish_letters) {
        if (letter.w1250 == byte)
            return &letter;
    }
    return nullptr;
}

// A UTF-8 sequence that the conversion table does not list: its character's
// Windows-1250 byte, '?' when there is none.
unsigned char unlisted_pair(unsigned char lead, unsigned char second)
{
    // Leads C0 and C1 could only encode characters below 0x80 in a needlessly long form, and a
    // second byte must have the bit pattern 10xxxxxx.
    if (lead < 0xC2 || (second & 0xC0) != 0x80)
        return '?';
    // The lead gives five bits and the second byte six: C3 A9 is (3 << 6) | 0x29 = 0xE9, é, found
    // at byte E9.
    return static_cast<unsigned char>(wide_char_to_w1250(static_cast<wchar_t>(((lead & 0x1F) << 6) | (second & 0x3F))));
}

unsigned char c4_pair(unsigned char second)
{
    switch (second) {
    case 0x84: return 0xA5;
    case 0x85: return 0xB9;
    case 0x86: return 0xC6;
    case 0x87: return 0xE6;
    case 0x98: return 0xCA;
    case 0x99: return 0xEA;
    default:
        if (second >= 0x88 && second <= 0x97)
            return 0xFF;
        // For example C4 82 is character 0x102, Ă, which the table search finds at byte C3.
        return unlisted_pair(0xC4, second);
    }
}

unsigned char c5_pair(unsigned char second)
{
    switch (second) {
    case 0x81: return 0xA3;
    case 0x82: return 0xB3;
    case 0x83: return 0xD1;
    case 0x84: return 0xF1;
    case 0x9A: return 0x8C;
    case 0x9B: return 0x9C;
    case 0xB9: return 0x8F;
    case 0xBA: return 0x9F;
    case 0xBB: return 0xAF;
    case 0xBC: return 0xBF;
    default:
        if (second >= 0x85 && second <= 0x99)
            return 0xFF;
        // For example C5 A0 is character 0x160, Š, which the table search finds at byte 8A.
        return unlisted_pair(0xC5, second);
    }
}

unsigned char two_byte_pair(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xC3:
        if (second == 0x93)
            return 0xD3;
        if (second == 0xB3)
            return 0xF3;
        break;
    case 0xC4:
        return c4_pair(second);
    case 0xC5:
        return c5_pair(second);
    case 0xC2:
        if (second == 0xB7)
            return 0xB7;
        // The no-break space becomes an ordinary space, although the code page has a byte A0 for
        // it.
        if (second == 0xA0)
            return 0x20;
        if (second == 0xB0)
            return 0xB0;
        break;
    case 0xCB:
        if (second == 0x87)
            return 0xA1;
        if (second == 0x99)
            return 0xFF;
        break;
    }
    // Reached by the other second bytes of C2, C3 and CB, and by leads without a case, such as C7.
    return unlisted_pair(lead, second);
}

// Handles E2 80 xx, the characters 0x2000 to 0x203F, given only the third byte because the caller
// has checked the first two.
unsigned char general_punctuation(unsigned char third)
{
    if (third == 0x93)
        return 0x2D;  // en dash as a hyphen
    if (third == 0x9D)
        return 0x22;  // right double quotation mark as a plain one
    if ((third & 0xC0) != 0x80)
        return '?';
    // For example a third byte A6 gives 0x2026, the ellipsis, which is byte 85.
    return static_cast<unsigned char>(wide_char_to_w1250(static_cast<wchar_t>(0x2000 | (third & 0x3F))));
}

} // namespace

char* iso2_to_w1250(char* text)
{
    if (!text)
        return text;
    // The loop has no condition of its own; the zero byte ends it. Only Ą, Ś, Ź and their
    // lower-case forms are moved, and every other byte stays.
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text);; ++p) {
        switch (*p) {
        case 0xA1: *p = 0xA5; break;
        case 0xA6: *p = 0x8C; break;
        case 0xAC: *p = 0x8F; break;
        case 0xB1: *p = 0xB9; break;
        case 0xB6: *p = 0x9C; break;
        case 0xBC: *p = 0x9F; break;
        case 0: return text;
        }
    }
}

char* utf8_to_w1250(char* text)
{
    if (!text)
        return text;
    // r reads and w writes in the same buffer. Each step reads one to three bytes and writes one,
    // so w never overtakes r and unread text is not overwritten.
    auto* r = reinterpret_cast<unsigned char*>(text);
    auto* w = r;
    for (;;) {
        unsigned char lead = r[0];
        unsigned char out;
        // This test must come before the range test below, which includes C6 and would take the
        // next byte as its follower.
        if (lead == 0xC6) {
            out = lead;  // a Windows-1250 Ć left in the text
            r += 1;
        } else if ((lead >= 0xC0 && lead <= 0xC7) || lead == 0xCB) {
            // A zero here is the terminator, not a follower. Leaving now keeps r from stepping
            // over it and reading past the text.
            if (r[1] == 0)
                break;
            out = two_byte_pair(lead, r[1]);
            r += 2;
        } else if (lead == 0xE2 && r[1] == 0x80) {
            if (r[2] == 0)
                break;
            out = general_punctuation(r[2]);
            r += 3;
        } else {
            // ASCII, bytes already in Windows-1250 and the terminator all pass through here
            // unchanged.
            out = lead;
            r += 1;
        }
        *w++ = out;
        // No converted sequence yields zero, so this is the terminator, already written.
        if (out == 0)
            return text;
    }
    *w = 0;  // cut short by the end of the text
    return text;
}

// A null source counts as an empty text, so the output gets just a terminator. At worst each byte
// becomes two, hence the size the caller must provide.
void w1250_to_utf8(const char* source, char* output)
{
    const auto* s = reinterpret_cast<const unsigned char*>(source ? source : "");
    auto* o = reinterpret_cast<unsigned char*>(output);
    for (;;) {
        unsigned char byte = *s++;
        if (byte == 0xC2 || byte == 0xCE) {
            // Lead byte of an already encoded pair: copied with its follower.
            *o++ = byte;
            byte = *s++;
            *o++ = byte;
            // The text ended right after the lead byte; the terminator has just been copied as its
            // follower, so the output is complete.
            if (byte == 0)
                return;
            continue;
        }
        // For example B9, ą, is written as C4 85.
        if (const Polish_Letter* letter = polish_letter_of_byte(byte)) {
            *o++ = letter->utf8_lead;
            *o++ = letter->utf8_second;
            continue;
        }
        *o++ = byte;
        if (byte == 0)
            return;
    }
}

wchar_t w1250_char_to_wide(unsigned char byte)
{
    return byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(w1250_high[byte - 0x80]);
}

char wide_char_to_w1250(wchar_t c)
{
    // The lower bound matters where wchar_t is signed: a negative value must not pass as ASCII.
    if (c >= 0 && c < 0x80)
        return static_cast<char>(c);
    // Control characters standing in for unassigned bytes are found too, so byte 81 survives a
    // trip to wide and back.
    for (int i = 0; i < 128; ++i) {
        if (static_cast<wchar_t>(w1250_high[i]) == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Gives exactly one wide character per byte, embedded zeros included, so positions in both texts
// agree.
std::wstring w1250_to_wide(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (char c : text)
        result += w1250_char_to_wide(static_cast<unsigned char>(c));
    return result;
}

// Each wchar_t gives one byte, so a character held as a surrogate pair becomes two question marks.
std::string wide_to_w1250(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t c : text)
        result += wide_char_to_w1250(c);
    return result;
}

unsigned char w1250_to_lower(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte + 0x20);
    // These capitals lie outside the regular block. Those from 8A to 8F are 0x10 below their small
    // letters, as 8C to 9C for Ś; byte 8B is a quotation mark and is left out.
    switch (byte) {
    case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F:  // Š Ś Ť Ž Ź
        return static_cast<unsigned char>(byte + 0x10);
    case 0xA3: return 0xB3;  // Ł
    case 0xA5: return 0xB9;  // Ą
    case 0xAA: return 0xBA;  // Ş
    case 0xAF: return 0xBF;  // Ż
    case 0xBC: return 0xBE;  // Ľ
    }
    // In this block capitals are 0x20 below their small letters, as D3 to F3 for Ó. D7 is the
    // multiplication sign and DF, ß, lies beyond the range, so both stay.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return static_cast<unsigned char>(byte + 0x20);
    return byte;
}
