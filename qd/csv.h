// Splits one narrow line of delimited text into fields, in place: the
// terminators go into the caller's text and the fields point into it.
#pragma once

#include "qd/dptr_vct.h"

#include <cstdint>

class Csv_Buffer {
public:
    std::uint8_t quoting = 1;     // quote characters group fields
    std::uint8_t marker = 0xBA;   // stands for a separator while splitting
    char quote = '"';
    std::uint8_t reserved = 0;
    std::uint8_t multi_line;      // a closing quote must be followed by a separator or a line end
    char separator;
    char* line = nullptr;         // not used by the splitting
    Dptr_vct<char*> fields{1};
    std::uint8_t escape = 1;      // a backslash before the separator keeps it in the field

    Csv_Buffer(char separator_char, bool multi_line_mode);
    Csv_Buffer(const Csv_Buffer&) = delete;
    Csv_Buffer& operator=(const Csv_Buffer&) = delete;
    virtual ~Csv_Buffer() = default;

    // Splits the text; a null or empty text gives no fields. An empty last
    // field is not added.
    void split(char* text);

    int count() const { return fields.count; }
    const char* field(int index) const { return fields[index]; }

private:
    bool inside_quotes_ = false;

    void toggle_quote(const char* position);
    void unquote_field(char* field);
};
