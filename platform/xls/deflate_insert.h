// Bytes put into the content of a raw deflate stream without compressing all
// of it again: the blocks before the one the new bytes fall into are kept bit
// for bit, and only the rest of the content is compressed anew. Inserting
// near the end of a large part thus costs one inflate of it, not a deflate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace xlsw {

// The new stream: the first `kept` bytes of the old one, then `tail`.
struct DeflateSplice {
    std::uint64_t kept = 0;     // bytes of the old stream kept as they are
    std::string tail;           // the rest; its first byte also ends the kept blocks
    std::uint64_t size = 0;     // the new content's size
    std::uint32_t crc = 0;      // the new content's CRC-32
    std::uint32_t old_crc = 0;  // the old content's CRC-32, to check the old stream by
};

// Reads a raw deflate stream through `read` (which fills the buffer it is
// given and answers how many bytes it put there, 0 at the stream's end) and
// puts `inserted` into its content. The place is found in the content after
// the first occurrence of `after`: `where` is shown the content from there
// to the end and answers the offset in it. Throws std::runtime_error naming
// the fault when the stream is damaged or ends early, when `after` does not
// occur, or when `where` answers past the end.
DeflateSplice InsertIntoDeflate(const std::function<std::size_t(char*, std::size_t)>& read, std::string_view after,
                                const std::function<std::size_t(std::string_view)>& where, std::string_view inserted);

}  // namespace xlsw
