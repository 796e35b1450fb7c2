// Byte buffers, a compact narrow string, null-tolerant text copies and the
// library's shared text constants. Every failed allocation here ends in
// qd_out_of_memory.
#pragma once

#include <cstdint>

// Thrown when bytes are appended to a buffer that does not own its data.
class QdReadException {};

// Growable byte buffer (the XML writer's output). A buffer whose owner flag
// is clear is a read-only view on data it does not own.
class QdBuff {
public:
    int length = 0;     // bytes in use
    int capacity = 0;   // bytes allocated
    char* data = nullptr;
    int reserved = 0;
    std::uint8_t owner = 1;  // 1: owns and may grow its data

    QdBuff() = default;
    QdBuff(const QdBuff&) = delete;
    QdBuff& operator=(const QdBuff&) = delete;
    virtual ~QdBuff();

    // Makes room for n more bytes; returns the data pointer.
    char* reserve(int n);
    // Appends n bytes (left for the caller to fill when data is null).
    void append(const void* bytes, int n);
    // Appends n bytes to fill; returns the first of them.
    char* append_space(int n);
    // Appends one byte, doubling the capacity (plus two) when full.
    char append_byte(char byte);
};

// Grow-only scratch buffer; its content is not kept between uses.
class Qd_Dyn_Buff {
public:
    void* data = nullptr;
    unsigned int size = 0;

    Qd_Dyn_Buff() = default;
    Qd_Dyn_Buff(const Qd_Dyn_Buff&) = delete;
    Qd_Dyn_Buff& operator=(const Qd_Dyn_Buff&) = delete;
    ~Qd_Dyn_Buff() { release(); }

    // A block of at least n bytes.
    void* ensure(unsigned int n);
    void release();
};

// Compact narrow string: one pointer to zero-terminated characters that are
// preceded, in the same heap block, by a 32-bit capacity and a 32-bit length.
// Null stands for the empty string; null texts are accepted everywhere.
class QdStr {
public:
    char* text = nullptr;

    QdStr() = default;
    QdStr(const QdStr&) = delete;
    QdStr& operator=(const QdStr&) = delete;
    ~QdStr() { release(); }

    // The characters, "" for the null string.
    const char* c_str() const { return text ? text : ""; }
    std::uint32_t length() const;
    std::uint32_t capacity() const;

    void assign(const char* value);
    void append(const char* value);
    // Nothing for 0.
    void append_char(char c);
    // Empties the string and keeps its block.
    void clear();
    // Frees the block; the string becomes null.
    void release();
    // Cuts (or extends with zero bytes) the string to n characters.
    void truncate(std::uint32_t n);
    void reserve(std::uint32_t n);
    void grow(std::uint32_t n);

    // Byte-wise, case-sensitive; false for a null text.
    bool equals(const char* value) const;
    // Case-insensitive comparison by the user locale (null as empty).
    int compare_ignore_case(const char* value) const;
    bool equals_ignore_case(const char* value) const;
    bool ends_with_ignore_case(const char* suffix) const;

private:
    std::uint32_t* header() const;
    void reallocate(std::uint32_t bytes);
};

// Heap copies, or null for null; freed with std::free.
char* strdup_or_null(const char* text);
wchar_t* wcsdup_or_null(const wchar_t* text);

// Case-insensitive comparison of two Windows-1250 texts by the user locale
// (null as empty): negative, zero or positive.
int qd_compare_ignore_case(const char* a, const char* b);

// Shared text constants.
inline constexpr wchar_t QD_TXT_SPACE[] = L" ";
inline constexpr wchar_t QD_TXT_COLON[] = L":";
inline constexpr wchar_t QD_TXT_COLON_SPACE[] = L": ";
inline constexpr wchar_t QD_TXT_SEMICOLON_SPACE[] = L"; ";
inline constexpr wchar_t QD_TXT_OPEN_PAREN[] = L"(";
inline constexpr wchar_t QD_TXT_CLOSE_PAREN[] = L")";
inline constexpr wchar_t QD_TXT_CRLF[] = L"\r\n";
inline constexpr wchar_t QD_TXT_PERCENT[] = L"%";
inline constexpr wchar_t QD_TXT_TAB[] = L"\t";
inline constexpr wchar_t QD_TXT_BAR[] = L"|";
inline constexpr wchar_t QD_TXT_DASH[] = L" - ";
inline constexpr wchar_t QD_TXT_QUOTE[] = L"\"";
inline constexpr wchar_t QD_TXT_EQUALS[] = L"=";
inline constexpr wchar_t QD_TXT_SPACED_EQUALS[] = L" = ";
inline constexpr wchar_t QD_TXT_COMMA[] = L",";
inline constexpr wchar_t QD_TXT_ASTERISK[] = L"*";
inline constexpr wchar_t QD_TXT_DOLLAR[] = L"$";
inline constexpr wchar_t QD_TXT_HASH[] = L"#";
inline constexpr char QD_TXT_EMPTY_NARROW[] = "";
