/*
 * Keeps bytes and narrow strings in blocks from the C heap, growing them through one realloc
 * wrapper that does not hand back null. The byte buffer changes its data only while its owner flag
 * is set. The string hides capacity and length in front of its characters, so a null pointer must
 * be tested before the header is touched. Growth can move a block, so pointers taken earlier into
 * it are stale after a call that may grow it.
 */
#include "qd/buffers.h"

#include "qd/code_page.h"
#include "qd/file_utils.h"
#include "platform/win/locale.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// A null block makes realloc act as malloc, which is how first allocations work. Callers use the
// result unchecked, so qd_out_of_memory must not return.
void* reallocate_or_stop(void* block, std::size_t bytes)
{
    void* result = std::realloc(block, bytes);
    if (!result)
        qd_out_of_memory();
    return result;
}

constexpr std::size_t header_bytes = 2 * sizeof(std::uint32_t);

} // namespace

// QdBuff

QdBuff::~QdBuff()
{
    if (owner)
        std::free(data);
}

char* QdBuff::reserve(int n)
{
    if (!owner)
        throw QdReadException();
    // Growth is by exactly n, which suffices because length never exceeds capacity: with length
    // 10, capacity 10 and n 5 the block becomes 15 bytes.
    if (n > 0 && length + n >= capacity) {
        data = static_cast<char*>(reallocate_or_stop(data, static_cast<std::size_t>(capacity) + n));
        capacity += n;
    }
    return data;
}

void QdBuff::append(const void* bytes, int n)
{
    if (!owner)
        throw QdReadException();
    if (n < 1)
        return;
    reserve(n);
    // With null bytes the length still advances, leaving the new bytes uninitialised for the
    // caller.
    if (bytes)
        std::memcpy(data + length, bytes, static_cast<std::size_t>(n));
    length += n;
}

char* QdBuff::append_space(int n)
{
    // Kept as an offset, not a pointer, because append may move the block.
    int start = length;
    append(nullptr, n);
    return data ? data + start : nullptr;
}

char QdBuff::append_byte(char byte)
{
    if (!owner)
        throw QdReadException();
    // From empty the capacity runs 0, 2, 6, 14; the added 2 lets doubling start from zero.
    if (length >= capacity) {
        int grown = 2 * capacity + 2;
        data = static_cast<char*>(reallocate_or_stop(data, static_cast<std::size_t>(grown)));
        capacity = grown;
    }
    data[length++] = byte;
    return byte;
}

// Qd_Dyn_Buff

void* Qd_Dyn_Buff::ensure(unsigned int n)
{
    if (size < n) {
        data = reallocate_or_stop(data, n);
        size = n;
    }
    return data;
}

void Qd_Dyn_Buff::release()
{
    std::free(data);
    data = nullptr;
    size = 0;
}

// QdStr

std::uint32_t* QdStr::header() const
{
    // Valid only when text is not null. Word 0 holds the capacity and word 1 the length.
    return reinterpret_cast<std::uint32_t*>(text - header_bytes);
}

std::uint32_t QdStr::length() const { return text ? header()[1] : 0; }

std::uint32_t QdStr::capacity() const { return text ? header()[0] : 0; }

// Moves the block to a new size; a new block starts with length 0 and an
// empty text.
void QdStr::reallocate(std::uint32_t bytes)
{
    // Bytes includes the header. The capacity word is not written here, so the caller must store
    // it straight afterwards.
    bool fresh = !text;
    void* block = reallocate_or_stop(text ? static_cast<void*>(header()) : nullptr, bytes);
    text = static_cast<char*>(block) + header_bytes;
    if (fresh) {
        header()[1] = 0;
        text[0] = 0;
    }
}

void QdStr::reserve(std::uint32_t n)
{
    // Here n counts the terminating zero, so callers pass length + 1. Assigning "abc" to a null
    // string asks for 4, allocates 2 * 4 + 8 = 16 bytes and records a capacity of 4.
    if (text && n < capacity())
        return;
    if (n == 0)
        return;
    reallocate(2 * n + static_cast<std::uint32_t>(header_bytes));
    header()[0] = n;
}

void QdStr::grow(std::uint32_t n)
{
    // The strict test keeps one byte for the terminator. Adding single characters to a null string
    // gives capacity 2 * (1 + 0) + 1 = 3, then 2 * (1 + 3) + 1 = 9 at the third character.
    if (n + length() < capacity())
        return;
    std::uint32_t new_capacity = 2 * (n + capacity()) + 1;
    reallocate(new_capacity + static_cast<std::uint32_t>(header_bytes));
    header()[0] = new_capacity;
}

void QdStr::assign(const char* value)
{
    std::size_t n = value ? std::strlen(value) : 0;
    if (n == 0) {
        clear();
        return;
    }
    reserve(static_cast<std::uint32_t>(n + 1));
    std::memcpy(text, value, n + 1);
    header()[1] = static_cast<std::uint32_t>(n);
}

void QdStr::append(const char* value)
{
    if (!text) {
        assign(value);
        return;
    }
    std::size_t n = value ? std::strlen(value) : 0;
    if (n == 0)
        return;
    std::uint32_t old_length = length();
    std::uint32_t new_length = old_length + static_cast<std::uint32_t>(n);
    reserve(new_length + 1);
    std::memcpy(text + old_length, value, n + 1);
    header()[1] = new_length;
}

void QdStr::append_char(char c)
{
    if (c == 0)
        return;
    // Must come before text is used, since it also creates the block of a null string.
    grow(1);
    std::uint32_t n = length();
    text[n] = c;
    text[n + 1] = 0;
    header()[1] = n + 1;
}

void QdStr::clear()
{
    if (!text)
        return;
    text[0] = 0;
    header()[1] = 0;
}

void QdStr::release()
{
    if (text)
        std::free(header());
    text = nullptr;
}

void QdStr::truncate(std::uint32_t n)
{
    // Read before reserve so the gap can be zeroed: extending "abc" to 5 clears bytes 3 and 4,
    // puts the terminator at 5 and sets length 5, though a C string scan still stops at 3.
    std::uint32_t old_length = length();
    reserve(n + 1);
    if (n > old_length)
        std::memset(text + old_length, 0, n - old_length);
    text[n] = 0;
    header()[1] = n;
}

bool QdStr::equals(const char* value) const
{
    // A null value matches nothing, not even the null string, whereas the case-insensitive
    // comparisons treat null as empty.
    return value && std::strcmp(c_str(), value) == 0;
}

int QdStr::compare_ignore_case(const char* value) const { return qd_compare_ignore_case(c_str(), value); }

bool QdStr::equals_ignore_case(const char* value) const { return compare_ignore_case(value) == 0; }

bool QdStr::ends_with_ignore_case(const char* suffix) const
{
    // A null string fails even for an empty suffix, while one with a block accepts it.
    if (!text)
        return false;
    std::size_t n = suffix ? std::strlen(suffix) : 0;
    std::uint32_t own = length();
    // Keeps the start of the compared tail from falling before the text.
    if (own < n)
        return false;
    return qd_compare_ignore_case(text + own - n, suffix) == 0;
}

int qd_compare_ignore_case(const char* a, const char* b)
{
    // The user locale's case-insensitive collation, as the ANSI comparison
    // of the platform does it.
    std::wstring x = w1250_to_wide(a ? a : "");
    std::wstring y = w1250_to_wide(b ? b : "");
    int result = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x.c_str(), -1, y.c_str(), -1);
    // CompareStringW returns 1, 2 or 3, so subtracting CSTR_EQUAL gives -1, 0 or 1; 0 means the
    // call failed and leads to the fallback.
    if (result != 0)
        return result - CSTR_EQUAL;
    // Without a collator: the code page's lower case, byte by byte.
    const auto* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q) {
        int c = w1250_to_lower(*p);
        int d = w1250_to_lower(*q);
        if (c != d || c == 0)
            return c - d;
    }
}

char* strdup_or_null(const char* text)
{
    if (!text)
        return nullptr;
    std::size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (!copy)
        qd_out_of_memory();
    std::memcpy(copy, text, bytes);
    return copy;
}

wchar_t* wcsdup_or_null(const wchar_t* text)
{
    if (!text)
        return nullptr;
    std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    wchar_t* copy = static_cast<wchar_t*>(std::malloc(bytes));
    if (!copy)
        qd_out_of_memory();
    std::memcpy(copy, text, bytes);
    return copy;
}
