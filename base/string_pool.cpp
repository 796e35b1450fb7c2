/*
 * Keeps texts in a chain of large chunks and finds them again by hash. intern looks for an equal
 * text first and only on a miss has store copy it into the arena, then adds the copy to the index.
 * Space is handed out by moving one position forward and is freed only with the whole pool.
 * SpecialFolder, which asks the shell for application-data paths, stands apart from the pool.
 */
#include "base/string_pool.h"

#include "platform/win/shell.h"
#include "qd/hashes.h"

#include <cstring>
#include <cwchar>

namespace QD {

namespace {

const wchar_t empty_text[1] = {0};

} // namespace

StringPool g_string_pool(2097152);

StringPool::StringPool(std::size_t chunk_size) : chunk_size_(chunk_size) {}

StringPool::~StringPool()
{
    while (first_) {
        // The link is read before the delete, since it lives in the chunk being freed.
        CHUNK* next = first_->next;
        delete first_;
        first_ = next;
    }
}

const wchar_t* StringPool::intern(const wchar_t* text, int length)
{
    if (!text || !text[0])
        return empty_text;
    std::uint64_t hash = text_hash(text);
    auto [begin, end] = index_.equal_range(hash);
    for (auto it = begin; it != end; ++it) {
        // The hash only narrows the search; the comparison decides.
        if (std::wcscmp(it->second, text) == 0)
            return it->second;
    }
    const wchar_t* copy = store(text, length);
    index_.emplace(hash, copy);
    return copy;
}

wchar_t* StringPool::store(const wchar_t* text, int length)
{
    std::size_t units = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
    // One unit more for the terminator. Requests in whole wchar_t units also keep the position
    // aligned, as allocate does no rounding.
    auto* copy = static_cast<wchar_t*>(allocate((units + 1) * sizeof(wchar_t)));
    std::memcpy(copy, text, units * sizeof(wchar_t));
    copy[units] = 0;
    return copy;
}

void* StringPool::allocate(std::size_t bytes)
{
    // The last chunk serves a request only when it ends strictly inside the
    // chunk size (also for a chunk that was opened larger).
    if (!last_ || static_cast<std::size_t>(position_ - last_->buffer.get()) + bytes >= chunk_size_)
        add_chunk(bytes);
    std::byte* result = position_;
    position_ += bytes;
    return result;
}

void StringPool::add_chunk(std::size_t bytes)
{
    auto chunk = std::make_unique<CHUNK>();
    // A request of 3000000 bytes gets a chunk of just that size; its end lies past chunk_size_, so
    // the next request opens another.
    chunk->size = bytes > chunk_size_ ? bytes : chunk_size_;
    chunk->buffer = std::make_unique<std::byte[]>(chunk->size);
    CHUNK* added = chunk.release();
    // Chunks are only appended, and space left in the earlier one is not used again.
    if (last_)
        last_->next = added;
    else
        first_ = added;
    last_ = added;
    position_ = added->buffer.get();
}

std::size_t StringPool::chunk_count() const
{
    std::size_t n = 0;
    for (const CHUNK* chunk = first_; chunk; chunk = chunk->next)
        ++n;
    return n;
}

} // namespace QD

std::wstring SpecialFolder(int kind)
{
    int csidl = kind == 1 ? CSIDL_APPDATA : kind == 2 ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA;
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return std::wstring();
    return path;
}
