// The control library's streaming XML writer: one output at a time into a
// QdBuff. The current encoding is shared with the reader.
#pragma once

class QdBuff;

// Encodings of the declaration and of the output (and of the texts read).
constexpr int XML_ENCODING_NONE = 0;
constexpr int XML_ENCODING_ISO_8859_2 = 1;
constexpr int XML_ENCODING_UTF_8 = 2;

// The names written and recognised in the declaration, by encoding.
extern const char* const xml_encoding_names[3];

// The encoding that reading and writing use now.
int xml_current_encoding();
// Chooses the declaration's encoding and the output code page (0, 1 or 2).
void xml_set_encoding(int encoding);
// Empties the buffer, makes it the output and writes the declaration. In
// line-break mode a CR LF in escaped text becomes "<br/>".
void xml_write_begin(QdBuff* buffer, bool line_breaks = false);
// Appends formatted text (printf rules) unchanged.
void xml_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the text with the five markup characters as entities, carriage
// returns dropped, bytes in the output code page.
void xml_write_escaped(const char* text);
void xml_write_byte(char byte);
// Releases the output; the buffer keeps what was written.
void xml_write_end();
