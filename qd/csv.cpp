/*
 * Splits a text into fields inside the caller's own buffer. Separators are first swapped for a
 * marker, then the text is cut at the markers outside quotes, and finally the quotes are removed.
 * The fields point into the buffer, which must be writable and outlive them.
 */
#include "qd/csv.h"

#include <cstring>

Csv_Buffer::Csv_Buffer(char separator_char, bool multi_line_mode)
    : multi_line(multi_line_mode ? 1 : 0), separator(separator_char)
{
}

void Csv_Buffer::split(char* text)
{
    fields.clear();
    if (!text || !*text)
        return;

    // Marking pass: separators become the marker; an escaped separator
    // becomes a plain one and no longer ends a field.
    char* w = text;
    for (const char* r = text; *r; ++r) {
        if (*r == separator) {
            *w++ = static_cast<char>(marker);
        } else if (escape && *r == '\\' && r[1] == separator) {
            *w++ = separator;
            ++r;
        } else {
            *w++ = *r;
        }
    }
    *w = 0;

    // Splitting pass.
    inside_quotes_ = false;
    char* start = text;
    for (char* p = text; *p; ++p) {
        if (quoting && *p == quote) {
            toggle_quote(p);
        } else if (static_cast<std::uint8_t>(*p) == marker) {
            if (inside_quotes_) {
                *p = separator;
            } else {
                *p = 0;
                fields.push(start);
                start = p + 1;
            }
        }
    }
    // Text after the last separator is a field only if not empty: "a,b," gives two fields, while
    // "a,,b" gives three.
    if (*start)
        fields.push(start);

    if (quoting) {
        for (int i = 0; i < fields.count; ++i)
            unquote_field(fields[i]);
    }
}

// In multi-line mode an open quote closes only before a marker, the end of the text or a CR LF
// pair.
void Csv_Buffer::toggle_quote(const char* position)
{
    if (multi_line && inside_quotes_) {
        auto next = static_cast<std::uint8_t>(position[1]);
        bool ends_field = next == marker || next == 0 || (next == '\r' && position[2] == '\n');
        if (!ends_field)
            return;  // the quote belongs to the field
    }
    inside_quotes_ = !inside_quotes_;
}

// Outer quotes go first, then doubled ones shrink to one: "a ""b""" becomes a "b".
void Csv_Buffer::unquote_field(char* field)
{
    std::size_t n = std::strlen(field);
    if (n >= 2 && field[0] == quote && field[n - 1] == quote) {
        std::memmove(field, field + 1, n - 2);
        field[n - 2] = 0;
    }
    for (char* p = std::strchr(field, quote); p; p = std::strchr(p + 1, quote)) {
        if (p[1] == quote)
            std::memmove(p + 1, p + 2, std::strlen(p + 2) + 1);
    }
}
