/*
 * Appends XML to one QdBuff at a time. xml_write_begin sets and empties the buffer and writes the
 * declaration, the other write functions append to it, and xml_write_end lets go of it; while no
 * output is set, writing has no effect. Output, line-break mode and encoding are state of the
 * whole file, so the encoding has to be set before xml_write_begin if declaration and text are to
 * agree. Escaped text is read as Windows-1250 bytes and converted to the current encoding, while
 * formatted text and single bytes go out unconverted.
 */
#include "qd/xml_writer.h"

#include "platform/win/utf8.h"
#include "qd/buffers.h"
#include "qd/code_page.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

const char* const xml_encoding_names[3] = {"none", "iso-8859-2", "utf-8"};

namespace {

// Shared by reader and writer: one parse or one output at a time.
int current_encoding = XML_ENCODING_NONE;
QdBuff* output = nullptr;
bool line_break_mode = false;

void put(char byte)
{
    if (output)
        output->append_byte(byte);
}

void put(const char* text)
{
    while (*text)
        put(*text++);
}

// Windows-1250 to ISO-8859-2: the six bytes where the two differ on Polish
// letters.
unsigned char w1250_to_iso2(unsigned char byte)
{
    switch (byte) {
    case 0x8C: return 0xA6;
    case 0x8F: return 0xAC;
    case 0x9C: return 0xB6;
    case 0x9F: return 0xBC;
    case 0xA5: return 0xA1;
    case 0xB9: return 0xB1;
    default: return byte;
    }
}

void put_utf8(unsigned char byte)
{
    put(win::ToUtf8(std::wstring(1, w1250_char_to_wide(byte))).c_str());
}

}  // namespace

int xml_current_encoding()
{
    return current_encoding;
}

void xml_set_encoding(int encoding)
{
    // A value out of range leaves the encoding as it was, so it stays a valid index into
    // xml_encoding_names.
    if (encoding >= XML_ENCODING_NONE && encoding <= XML_ENCODING_UTF_8)
        current_encoding = encoding;
}

void xml_write_begin(QdBuff* buffer, bool line_breaks)
{
    output = buffer;
    line_break_mode = line_breaks;
    if (!output)
        return;
    output->length = 0;
    xml_printf("<?xml version=\"1.0\"  encoding=\"%s\"?>\n", xml_encoding_names[current_encoding]);
}

void xml_printf(const char* format, ...)
{
    if (!output)
        return;
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args; the second pass for long text needs a list of its own.
    va_copy(again, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    // n leaves out the terminating zero: 255 characters still fit, 256 go through a vector of 257.
    if (static_cast<std::size_t>(n) < sizeof small) {
        output->append(small, n);
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        output->append(big.data(), n);
    }
    va_end(again);
}

void xml_write_escaped(const char* text)
{
    if (!text)
        return;
    for (const char* p = text; *p; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        switch (byte) {
        case '"': put("&quot;"); continue;
        case '&': put("&amp;"); continue;
        case '\'': put("&apos;"); continue;
        case '<': put("&lt;"); continue;
        case '>': put("&gt;"); continue;
        case '\r':
            // Skips the LF as well, so "a", CR, LF, "b" gives "a<br/>b". Outside this mode only
            // the CR goes and the LF is written in the next round.
            if (line_break_mode && p[1] == '\n') {
                put("<br/>");
                ++p;
            }
            continue;
        default:
            break;
        }
        if (current_encoding == XML_ENCODING_ISO_8859_2)
            put(static_cast<char>(w1250_to_iso2(byte)));
        else if (current_encoding == XML_ENCODING_UTF_8 && byte >= 0x80)
            put_utf8(byte);
        else
            put(static_cast<char>(byte));
    }
}

void xml_write_byte(char byte)
{
    put(byte);
}

void xml_write_end()
{
    output = nullptr;
    line_break_mode = false;
}
