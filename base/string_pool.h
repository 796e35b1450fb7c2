// The interning store of derived texts: one copy of every distinct text,
// never moved, changed or freed while the library is loaded, so its pointer
// may be kept anywhere. One global instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QD {

// One block of the pool's arena.
struct CHUNK {
    CHUNK* next = nullptr;
    std::unique_ptr<std::byte[]> buffer;
    std::size_t size = 0;  // bytes in the buffer
};

class StringPool {
public:
    explicit StringPool(std::size_t chunk_size);
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;
    ~StringPool();

    // The pooled copy of the text; length in units, or -1 to measure it.
    // A null or empty text gives a shared empty text outside the pool. Texts
    // with equal hashes are compared, so colliding texts are both kept.
    const wchar_t* intern(const wchar_t* text, int length = -1);
    // Copies the text (and its terminator) into the arena.
    wchar_t* store(const wchar_t* text, int length);
    // Reserves bytes in the arena.
    void* allocate(std::size_t bytes);
    // Opens a chunk of the chunk size, or of the request when it is larger.
    void add_chunk(std::size_t bytes);

    std::size_t chunk_size() const { return chunk_size_; }
    const CHUNK* first_chunk() const { return first_; }
    const CHUNK* last_chunk() const { return last_; }
    const std::byte* position() const { return position_; }
    std::size_t chunk_count() const;
    // Entries of the index (one per pooled text).
    std::size_t size() const { return index_.size(); }

private:
    std::size_t chunk_size_;
    std::byte* position_ = nullptr;
    CHUNK* first_ = nullptr;
    CHUNK* last_ = nullptr;
    std::unordered_multimap<std::uint64_t, const wchar_t*> index_;
};

// The pool of the library's lifetime (chunks of 2 MiB).
extern StringPool g_string_pool;

} // namespace QD

// Application-data folder: kind 1 the user's roaming folder, kind 2 the one
// shared by all users, any other kind the user's local folder; the empty
// text when the shell cannot tell.
std::wstring SpecialFolder(int kind);
