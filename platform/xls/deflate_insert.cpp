/*
 * Splices new bytes into a raw deflate stream by inflating it once and compressing again only from
 * a block boundary onward. The read loop tracks the latest boundary before the search text is
 * complete, along with the content and CRC at that point, while a sliding buffer holds the
 * dictionary window and what follows. When the stream has ended, the caller's callback picks the
 * exact place, and the remaining content is compressed in three pieces: before the insertion, the
 * insertion, and after it. Blocks rarely end on a byte edge, so the new tail begins with the last
 * few bits of the kept part.
 */
#include "platform/xls/deflate_insert.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace xlsw {

namespace {

// What deflate may refer back to: the new blocks start with it as their
// dictionary, so that they compress as well as the old ones did.
constexpr std::size_t Window = 32 * 1024;
// Also the size of the stack buffers in both functions below, which are live together while the
// tail is compressed, so raising it costs stack twice.
constexpr std::size_t Chunk = 64 * 1024;

// The stream objects live on the stack; these deleters release only what zlib allocated for them.
struct InflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};
struct DeflateEnd {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};

// Where a block starts in the old stream.
struct Boundary {
    std::uint64_t content = 0;  // content before it
    std::uint64_t whole_bytes = 0;  // stream bytes wholly before it
    int bits = 0;               // and the bits of the next byte it starts after
    unsigned char partial = 0;  // that byte
    std::uint32_t crc = 0;      // of the content before it
};

// Compresses the new tail after the kept blocks' last bits, with the content
// before it as the dictionary.
std::string DeflateTail(const Boundary& boundary, std::string_view dictionary, const std::string_view (&pieces)[3])
{
    // Zeroed allocator fields make zlib use its own. The negative window bits below select raw
    // deflate, without header or checksum, with a 32 KB window.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("the compressor cannot start");
    std::unique_ptr<z_stream, DeflateEnd> end(&stream);
    // The bits go in before any compressed output, so they land at the very start of the tail.
    // Deflate fills a byte from its lowest bit, hence the mask: with 5 bits used, it is 31.
    if (boundary.bits > 0 &&
        deflatePrime(&stream, boundary.bits, boundary.partial & ((1 << boundary.bits) - 1)) != Z_OK)
        throw std::runtime_error("the compressor cannot start");
    if (!dictionary.empty() &&
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                             static_cast<uInt>(dictionary.size())) != Z_OK)
        throw std::runtime_error("the compressor cannot start");
    std::uint64_t total = 0;
    for (const std::string_view& piece : pieces)
        total += piece.size();
    std::string out;
    out.reserve(static_cast<std::size_t>(deflateBound(&stream, static_cast<uLong>(total))) + 16);
    char buffer[Chunk];
    for (std::size_t i = 0; i < 3; ++i) {
        std::string_view piece = pieces[i];
        const bool last = i == 2;
        // The body runs even for an empty piece; otherwise an empty last piece would never pass
        // Z_FINISH and the stream would have no final block.
        do {
            const std::size_t take = std::min<std::size_t>(piece.size(), Chunk);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            stream.avail_in = static_cast<uInt>(take);
            piece.remove_prefix(take);
            const int flush = last && piece.empty() ? Z_FINISH : Z_NO_FLUSH;
            int result = Z_OK;
            // A full output buffer may mean more is pending, so deflate is called again with the
            // same input. Finishing goes on until Z_STREAM_END.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(buffer);
                stream.avail_out = sizeof buffer;
                result = deflate(&stream, flush);
                if (result == Z_STREAM_ERROR)
                    throw std::runtime_error("the compressor failed");
                out.append(buffer, sizeof buffer - stream.avail_out);
            } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        } while (!piece.empty());
    }
    return out;
}

}  // namespace

DeflateSplice InsertIntoDeflate(const std::function<std::size_t(char*, std::size_t)>& read, std::string_view after,
                                const std::function<std::size_t(std::string_view)>& where, std::string_view inserted)
{
    // Both limits matter to the search below: an empty text would make after.size() - 1 wrap, and
    // one longer than the window could need bytes that trimming has already dropped.
    if (after.empty() || after.size() > Window)
        throw std::invalid_argument("the text to insert after must be 1 to 32768 bytes");
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        throw std::runtime_error("the decompressor cannot start");
    std::unique_ptr<z_stream, InflateEnd> end(&stream);

    // The content from held_start on: the window before the latest boundary
    // and all after it.
    std::string held;
    std::uint64_t held_start = 0;
    Boundary boundary;
    boundary.crc = crc32(0, nullptr, 0);
    std::uint32_t crc = boundary.crc;
    std::uint64_t content = 0;
    std::uint64_t searched = 0;  // no match of `after` starts before this
    std::int64_t anchor_end = -1;  // the content offset just after it, once found

    std::vector<char> input(Chunk);
    char output[Chunk];
    unsigned char last_read = 0;  // the previous input's last byte
    bool finished = false;
    while (!finished) {
        // Saved before the read overwrites the buffer, for a boundary reported before any new
        // input is taken. On the first pass there is no earlier input.
        if (stream.next_in != nullptr && stream.next_in != reinterpret_cast<Bytef*>(input.data()))
            last_read = stream.next_in[-1];
        const std::size_t got = read(input.data(), input.size());
        if (got == 0)
            throw std::runtime_error("the compressed data ends early");
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(got);
        while (!finished) {
            stream.next_out = reinterpret_cast<Bytef*>(output);
            stream.avail_out = sizeof output;
            // Z_BLOCK makes inflate return at block ends, so content and crc match the boundary
            // exactly when it is recorded. Z_BUF_ERROR is not a failure here, only a lack of
            // progress.
            const int result = inflate(&stream, Z_BLOCK);
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
                throw std::runtime_error("the compressed data is damaged");
            const std::size_t produced = sizeof output - stream.avail_out;
            if (produced > 0) {
                crc = crc32(crc, reinterpret_cast<const Bytef*>(output), static_cast<uInt>(produced));
                held.append(output, produced);
                content += produced;
                // A match may straddle two outputs, so the last after.size() - 1 bytes are
                // searched again. With a 4-byte text and 100 bytes of content, the next search
                // starts at 97. This must run before the boundary check, so that a block in which
                // the text completes does not move the boundary past it.
                if (anchor_end < 0) {
                    const std::size_t from = static_cast<std::size_t>(searched - held_start);
                    const std::size_t found = std::string_view(held).find(after, from);
                    if (found != std::string_view::npos)
                        anchor_end = static_cast<std::int64_t>(held_start + found + after.size());
                    else
                        searched = std::max(searched, content - std::min<std::uint64_t>(content, after.size() - 1));
                }
            }
            if (result == Z_STREAM_END) {
                finished = true;
                break;
            }
            // A block ends here. Until `after` is seen, the new blocks start
            // at the latest one: what comes before it is kept.
            if ((stream.data_type & 128) && !(stream.data_type & 64) && anchor_end < 0) {
                const int unused = stream.data_type & 7;
                boundary.content = content;
                boundary.crc = crc;
                // If 3 bits of the last byte taken are unused and total_in is 1000, then bits is 5
                // and whole_bytes 999: the shared byte is left out and written anew by the tail.
                boundary.bits = unused == 0 ? 0 : 8 - unused;
                boundary.whole_bytes = stream.total_in - (unused == 0 ? 0 : 1);
                const bool in_this_input = stream.next_in != reinterpret_cast<Bytef*>(input.data());
                boundary.partial = unused == 0 ? 0 : in_this_input ? stream.next_in[-1] : last_read;
                // Trimming keeps held ending at content. At 100000 bytes of content, held_start
                // becomes 67232. Once the text is found no boundary is recorded, so held then
                // grows to the end of the content.
                if (held.size() > Window) {
                    held.erase(0, held.size() - Window);
                    held_start = content - Window;
                }
            }
            // Without input left, the next call tells whether the stream ends
            // here or needs more.
            if (result == Z_BUF_ERROR)
                break;
        }
    }
    if (anchor_end < 0)
        throw std::runtime_error("the content has no \"" + std::string(after) + "\"");

    // From here on held must not change: the dictionary, the rest and two of the pieces are views
    // into it.
    const std::string_view kept_content(held.data(), static_cast<std::size_t>(boundary.content - held_start));
    const std::string_view dictionary =
        kept_content.substr(kept_content.size() - std::min<std::size_t>(kept_content.size(), Window));
    const std::string_view rest = std::string_view(held).substr(kept_content.size());
    // Cannot go negative: everything up to the boundary was searched without a match, so the text
    // ends after it, though it may begin before it.
    const auto anchor_in_rest = static_cast<std::size_t>(static_cast<std::uint64_t>(anchor_end) - boundary.content);
    const std::size_t offset = where(rest.substr(anchor_in_rest));
    // The callback's answer counts from the end of the found text; an answer equal to the
    // remaining length is allowed and appends at the very end.
    if (offset > rest.size() - anchor_in_rest)
        throw std::runtime_error("the place to insert at lies past the content's end");
    const std::size_t split = anchor_in_rest + offset;
    const std::string_view pieces[3] = {rest.substr(0, split), inserted, rest.substr(split)};

    DeflateSplice splice;
    splice.kept = boundary.whole_bytes;
    splice.tail = DeflateTail(boundary, dictionary, pieces);
    // The loop ran to the stream's end, so this covers the entire old content, including what was
    // trimmed from held.
    splice.old_crc = crc;
    std::uint32_t tail_crc = crc32(0, nullptr, 0);
    std::uint64_t tail_size = 0;
    for (const std::string_view& piece : pieces) {
        tail_crc = crc32(tail_crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
        tail_size += piece.size();
    }
    // The kept content is no longer in memory, so its CRC from the boundary is joined with the
    // tail's, which needs the tail's length.
    splice.crc = crc32_combine(boundary.crc, tail_crc, static_cast<z_off_t>(tail_size));
    splice.size = boundary.content + tail_size;
    return splice;
}

}  // namespace xlsw
