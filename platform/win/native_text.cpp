/*
 * Converts between wide text and UTF-8 one character at a time; what cannot be converted becomes
 * U+FFFD instead of an error. Going out, native_from_wide joins surrogate pairs and put_utf8
 * writes the bytes; coming back, wide_from_native checks each sequence before it accepts it. The
 * pointer overloads turn null into empty text and otherwise pass on to the string overloads,
 * reading up to the first null character.
 */
#include "platform/win/native_text.h"

namespace {

// Appends one to four bytes by the size of c; U+20AC takes three, E2 82 AC. A surrogate that
// reaches this point had no partner, and has no UTF-8 form.
void put_utf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string native_from_wide(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        // A UTF-16 pair kept in a wide text stands for one character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the low half is
                // then skipped.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        put_utf8(out, c);
    }
    return out;
}

std::string native_from_wide(const wchar_t* text) { return text ? native_from_wide(std::wstring(text)) : std::string(); }

std::wstring wide_from_native(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p;
        int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                  : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
        // The byte can start no valid sequence, or the text ends inside the sequence; the length
        // check keeps the reads of p[i] within the text.
        if (extra < 0 || end - p <= extra) {
            out += L'\uFFFD';
            ++p;
            continue;
        }
        // Keeps the payload bits of the lead: 5, 4 or 3 of them for 1, 2 or 3 further bytes.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are malformed.
        static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Only the lead is given up, so the bytes after it are tried again: E2 82 41 becomes
            // two U+FFFD and then A.
            out += L'\uFFFD';
            ++p;
            continue;
        }
        out += static_cast<wchar_t>(c);
        p += extra + 1;
    }
    return out;
}

std::wstring wide_from_native(const char* text) { return text ? wide_from_native(std::string(text)) : std::wstring(); }
