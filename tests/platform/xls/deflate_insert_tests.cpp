// Bytes put into a deflate stream by compressing only its last blocks: the
// result inflates to the content with the bytes in place, whatever the blocks
// the stream was made of, and most of a large stream is kept as it was.
#include "platform/xls/deflate_insert.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

// Gives a raw deflate stream: the negative window bits leave out the zlib header and checksum, as
// in a ZIP entry. Level and strategy decide which kinds of blocks the stream is made of.
std::string Deflate(const std::string& content, int level, int strategy)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // deflateBound is asked after deflateInit2 because the bound depends on the settings. With
    // that much room a single call with Z_FINISH reaches the end of the stream.
    std::string out(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Inflate(const std::string& compressed)
{
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    // Runs until zlib reports something other than Z_OK. A stream that stops early ends the loop
    // too, with Z_BUF_ERROR once no progress is possible, and then fails the check after it.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is what zlib left unused, so the difference is what this round wrote; the last
        // round seldom fills the buffer.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END) << "the new stream inflates to its end";
    inflateEnd(&stream);
    return out;
}

std::uint32_t Crc(const std::string& content)
{
    // The inner call with a null buffer returns the starting value of the checksum.
    return crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
}

// Rows of a sheet, as the workbook library writes them, then its end.
std::string SheetLike(int rows, std::uint32_t seed)
{
    // A fixed seed repeats the same numbers, so a failing case can be run again.
    std::mt19937 random(seed);
    std::string xml = "<worksheet><sheetData>";
    for (int r = 1; r <= rows; ++r)
        xml += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"inlineStr\"><is><t>Wall " +
               std::to_string(random() % 100000) + "</t></is></c><c r=\"B" + std::to_string(r) + "\"><v>" +
               std::to_string(random() % 1000) + "." + std::to_string(random() % 100) + "</v></c></row>";
    // The merges stand between the end of the sheet data and the page margins, so AfterMerges has
    // something to step over before the place of insertion.
    return xml + "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells><pageMargins/></worksheet>";
}

std::string RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// A source that InsertIntoDeflate calls for the next bytes. It refers to the stream without owning
// it, so the string must live until the call returns.
struct Read {
    const std::string& stream;
    std::size_t at = 0;
    // Upper limit of one read, however large the buffer is. Left out of the braces it would be
    // zero and each read would look like the end.
    std::size_t step;
    std::size_t operator()(char* buffer, std::size_t size)
    {
        // The smallest of buffer, step and remainder: with a step of 4099 and 5000 bytes left, the
        // reads give 4099, then 901, then 0 at the end.
        const std::size_t n = std::min({size, step, stream.size() - at});
        stream.copy(buffer, n, at);
        at += n;
        return n;
    }
};

// Before the first element after the merges: where a sheet's hyperlinks go.
std::size_t AfterMerges(std::string_view following)
{
    // The offset counts from the first character after the anchor. 13 is the length of
    // "</mergeCells>"; without merges the result is 0, directly behind the anchor.
    const std::size_t merges = following.find("</mergeCells>");
    return merges == std::string_view::npos ? 0 : merges + 13;
}

xlsw::DeflateSplice Insert(const std::string& stream, std::string_view after, std::string_view inserted,
                           std::size_t step = 65536)
{
    return xlsw::InsertIntoDeflate(Read{stream, 0, step}, after, AfterMerges, inserted);
}

TEST(DeflateInsert, TheNewStreamHoldsTheBytesInPlaceWhateverItsBlocks)
{
    const std::string links = "<hyperlinks><hyperlink ref=\"A2\" r:id=\"rId1\"/></hyperlinks>";
    const std::string big_sheet = SheetLike(60000, 1);
    struct Case {
        const char* name;
        std::string content;
        int level;
        int strategy;
        std::size_t step;  // how much each read gives
        bool mostly_kept;
    };
    // The cases vary the kind of block, the block count and the size of the reads. The two small
    // sheets do not ask for most of the stream to be kept, since they have few blocks before the
    // insertion.
    const Case cases[] = {
        {"one small block", SheetLike(3, 2), 6, Z_DEFAULT_STRATEGY, 65536, false},
        {"many blocks, default level", big_sheet, 6, Z_DEFAULT_STRATEGY, 65536, true},
        {"many blocks, fastest level", big_sheet, 1, Z_DEFAULT_STRATEGY, 65536, true},
        {"many blocks, best level", big_sheet, 9, Z_DEFAULT_STRATEGY, 65536, true},
        {"fixed codes", big_sheet, 6, Z_FIXED, 65536, true},
        {"codes without matches", big_sheet, 6, Z_HUFFMAN_ONLY, 65536, true},
        {"run lengths", big_sheet, 6, Z_RLE, 65536, true},
        {"stored blocks", big_sheet, 0, Z_DEFAULT_STRATEGY, 65536, true},
        {"reads of one byte", SheetLike(2000, 3), 6, Z_DEFAULT_STRATEGY, 1, false},
        {"reads of odd sizes", big_sheet, 6, Z_DEFAULT_STRATEGY, 4099, true},
        {"incompressible bytes before the end",
         RandomBytes(400000, 4) + "</sheetData><mergeCells count=\"1\"></mergeCells><pageMargins/>", 6,
         Z_DEFAULT_STRATEGY, 65536, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old_stream = Deflate(c.content, c.level, c.strategy);
        const xlsw::DeflateSplice splice = Insert(old_stream, "</sheetData>", links, c.step);
        // Found in the plain content without the code under test. It agrees with AfterMerges
        // because the merges come after "</sheetData>" and their end tag occurs once.
        const std::size_t place = c.content.find("</mergeCells>") + 13;
        const std::string expected = c.content.substr(0, place) + links + c.content.substr(place);

        // kept counts leading bytes of the old stream that stay as they are, and tail replaces the
        // rest. Only both joined make a whole stream.
        EXPECT_EQ(Inflate(old_stream.substr(0, splice.kept) + splice.tail), expected);
        // size and crc describe the inflated content, not the compressed bytes; old_crc is that of
        // the content before the insertion.
        EXPECT_EQ(splice.size, expected.size());
        EXPECT_EQ(splice.crc, Crc(expected));
        EXPECT_EQ(splice.old_crc, Crc(c.content));
        if (c.mostly_kept) {
            // More than nine tenths must stay: of a stream of 500,000 bytes, over 450,000.
            EXPECT_GT(splice.kept, old_stream.size() * 9 / 10) << "kept " << splice.kept << " of " << old_stream.size();
        }
    }
}

TEST(DeflateInsert, ThePlaceIsFoundAfterTheFirstOccurrenceOnly)
{
    // The anchor text stands early, then again near the end: the bytes go
    // after the first, and the whole content is compressed anew.
    const std::string content = "<a/>" + SheetLike(20000, 5);
    const std::string old_stream = Deflate(content, 6, Z_DEFAULT_STRATEGY);
    // Offset 0 puts the bytes right behind the anchor, at position 4 of the content, which is why
    // the expected text goes on with substr(4).
    const auto at_start = [](std::string_view) { return std::size_t{0}; };
    const xlsw::DeflateSplice splice = xlsw::InsertIntoDeflate(Read{old_stream, 0, 65536}, "<a/>", at_start, "[new]");
    EXPECT_EQ(Inflate(old_stream.substr(0, splice.kept) + splice.tail), "<a/>[new]" + content.substr(4));
    // Position 4 lies in the stream's first block, so no earlier block is left to keep.
    EXPECT_EQ(splice.kept, 0u);
    // At the very end of the content.
    const auto at_end = [](std::string_view following) { return following.size(); };
    // "</worksheet>" ends the content, so what follows is empty and its size, 0, is still a valid
    // place: the very end.
    const xlsw::DeflateSplice last = xlsw::InsertIntoDeflate(Read{old_stream, 0, 65536}, "</worksheet>", at_end, "!");
    EXPECT_EQ(Inflate(old_stream.substr(0, last.kept) + last.tail), content + "!");
}

TEST(DeflateInsert, FaultsAreNamed)
{
    const std::string content = SheetLike(5000, 6);
    const std::string stream = Deflate(content, 6, Z_DEFAULT_STRATEGY);
    std::string damaged = stream;
    // The low three bits of the first byte are the last-block flag and the two-bit block type, so
    // setting all bits gives type 3.
    damaged[0] = static_cast<char>(0xFF);  // block type 3 does not exist
    // One more than the largest offset allowed; at_end in the test above returns that largest one.
    const auto past_end = [](std::string_view following) { return following.size() + 1; };
    struct Case {
        const char* name;
        // Held as a function so that the fault is raised inside the try below and not while the
        // table is built.
        std::function<xlsw::DeflateSplice()> insert;
        const char* message;
    };
    const Case cases[] = {
        {"damaged", [&] { return Insert(damaged, "</sheetData>", "x"); }, "the compressed data is damaged"},
        {"cut short", [&] { return Insert(stream.substr(0, stream.size() / 2), "</sheetData>", "x"); },
         "the compressed data ends early"},
        {"empty", [&] { return Insert(std::string(), "</sheetData>", "x"); }, "the compressed data ends early"},
        {"no anchor", [&] { return Insert(stream, "</nothing>", "x"); }, "the content has no \"</nothing>\""},
        {"past the end",
         [&] { return xlsw::InsertIntoDeflate(Read{stream, 0, 65536}, "</sheetData>", past_end, "x"); },
         "the place to insert at lies past the content's end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.insert();
            // Reached when insert returns normally. Without it a case that raises nothing would
            // pass unnoticed.
            ADD_FAILURE() << "no fault raised";
        } catch (const std::runtime_error& fault) {
            EXPECT_STREQ(fault.what(), c.message);
        }
    }
}

}  // namespace
