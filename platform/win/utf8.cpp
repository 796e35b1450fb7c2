/*
 * Two independent, stateless loops translate between UTF-8 bytes and text with one code point per
 * wchar_t. The decoder takes the sequence length and the allowed second byte from the lead byte,
 * then gathers six bits from each continuation byte; the encoder chooses the length by the code
 * point's size. Neither stops at bad input, so malformed data still gives a result, but converting
 * it back does not restore the original bytes.
 */
#include "platform/win/utf8.h"

namespace win {

std::wstring FromUtf8(std::string_view text)
{
    // Each maximal ill-formed subpart becomes one U+FFFD, as the Unicode
    // standard recommends.
    std::wstring out;
    // Each character produced consumes at least one byte, so this is enough for any input.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p;
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        // C0 and C1 are refused as leads because they could only spell values below 0x80, which
        // have a one-byte form.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            // E0 and F0 need a higher second byte, else the value would fit a shorter sequence; ED
            // is capped to keep out surrogates, and F4 to stay within 0x10FFFF.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out.push_back(L'\xFFFD');
            ++p;
            continue;
        }
        int taken = 1;
        for (; taken <= extra && p + taken < end; ++taken) {
            unsigned char next = p[taken];
            if (taken == 1 ? (next < low || next > high) : (next & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The offending byte is not consumed: E2 82 41 stops with taken at 2, gives one U+FFFD,
        // and 41 is then read as "A".
        if (taken <= extra) {
            out.push_back(L'\xFFFD');
            p += taken;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        p += extra + 1;
    }
    return out;
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto cp = static_cast<char32_t>(wc);
        // A negative wchar_t turns into a huge value here and so is caught too.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back('?');
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace win
