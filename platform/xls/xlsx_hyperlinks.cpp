/*
 * Adds hyperlinks to a finished workbook file while copying the kept compressed blocks of its
 * sheet parts as they are. SheetLinks gathers the targets as links are added; WriteHyperlinks
 * later opens the file as one edit, splices a hyperlinks element into each sheet that has links
 * and writes the relationships that hold the targets. Element and Relationships number the same
 * links in the same order, so both must be given the same first id. The order of the calls is Add
 * for each link, then WriteHyperlinks once the library has closed the file.
 */
#include "platform/xls/xlsx_hyperlinks.h"

#include "platform/xls/deflate_insert.h"
#include "platform/xls/xlsx_part_rewrite.h"

#include <xlsxwriter.h>
#include <xlsxwriter/xmlwriter.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace xlsw {

namespace {

// The longest link target a workbook holds, in characters.
constexpr std::size_t MaxTargetLength = 2079;

constexpr std::string_view RelationshipsStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
constexpr std::string_view RelationshipsEnd = "</Relationships>";

// An attribute value as the workbook library escapes it.
void AppendAttribute(std::string& out, std::string_view value)
{
    // Works byte by byte: the bytes of a longer UTF-8 character never equal the ASCII ones matched
    // here, so they pass unchanged.
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#xA;"; break;
        default: out += c;
        }
    }
}

// The highest n of the ids "rId<n>" in a relationships part.
int HighestRelationshipId(std::string_view relationships)
{
    int highest = 0;
    // The marker includes the opening quote, so ids of another form are passed over.
    constexpr std::string_view Marker = "Id=\"rId";
    for (std::size_t at = relationships.find(Marker); at != std::string_view::npos;
         at = relationships.find(Marker, at + 1)) {
        int id = 0;
        // The bound on id ends a long run of digits before it can overflow: the most it reaches is
        // 999999 * 10 + 9 = 9999999.
        for (std::size_t i = at + Marker.size(); i < relationships.size() && id < 1'000'000; ++i) {
            const char c = relationships[i];
            if (c < '0' || c > '9')
                break;
            id = id * 10 + (c - '0');
        }
        highest = std::max(highest, id);
    }
    return highest;
}

// A sheet part's new bytes: the kept blocks of the old part, read from the
// old file as they are, then the new tail. The ZIP library is told they are
// compressed already, with the content's size and CRC, and copies them.
class SplicedPart {
public:
    SplicedPart(zip_t* old, zip_uint64_t index, DeflateSplice splice, std::time_t mtime)
        : old_(old), index_(index), splice_(std::move(splice)), mtime_(mtime)
    {
        zip_error_init(&error_);
    }
    ~SplicedPart()
    {
        Close();
        zip_error_fini(&error_);
    }

    // The object is the state that libzip passes back with each command. The free command deletes
    // it, so a created source owns its object.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* part = static_cast<SplicedPart*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN: return part->Open();
        case ZIP_SOURCE_READ: return part->Read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE: part->Close(); return 0;
        case ZIP_SOURCE_STAT: return part->Stat(static_cast<zip_stat_t*>(data), length);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&part->error_, data, length);
        case ZIP_SOURCE_FREE: delete part; return 0;
        // Seeking is not among the commands offered, so Read only has to go forward from at_.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&part->error_, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

private:
    zip_int64_t Open()
    {
        // Each opening starts again at the first byte, whatever an earlier pass has read.
        Close();
        at_ = 0;
        // The compressed flag makes zip_fread give the raw deflate bytes. When no block is kept,
        // the old part is not opened and Read goes straight to the tail.
        if (splice_.kept > 0 && !(file_ = zip_fopen_index(old_, index_, ZIP_FL_COMPRESSED))) {
            zip_error_set(&error_, ZIP_ER_READ, 0);
            return -1;
        }
        return 0;
    }

    zip_int64_t Read(char* data, zip_uint64_t length)
    {
        // at_ runs over the kept bytes and the tail as one stream, and a read does not cross from
        // one to the other. With 100 kept bytes and a tail of 20, full reads of 64 give 64, 36, 20
        // and then 0, the end.
        if (at_ < splice_.kept) {
            const zip_int64_t got = zip_fread(file_, data, std::min<zip_uint64_t>(length, splice_.kept - at_));
            // An end of the old part before all kept bytes have come is an error too, as Stat has
            // promised their number.
            if (got <= 0) {
                zip_error_set(&error_, ZIP_ER_READ, 0);
                return -1;
            }
            at_ += static_cast<zip_uint64_t>(got);
            return got;
        }
        const zip_uint64_t from = at_ - splice_.kept;
        const zip_uint64_t n = std::min<zip_uint64_t>(length, splice_.tail.size() - from);
        std::memcpy(data, splice_.tail.data() + from, n);
        at_ += n;
        return static_cast<zip_int64_t>(n);
    }

    void Close()
    {
        if (file_)
            zip_fclose(file_);
        file_ = nullptr;
    }

    zip_int64_t Stat(zip_stat_t* stat, zip_uint64_t length)
    {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&error_, ZIP_ER_INVAL, 0);
            return -1;
        }
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                      ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = splice_.size;
        // This must equal the number of bytes Read gives in all.
        stat->comp_size = splice_.kept + splice_.tail.size();
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = splice_.crc;
        stat->mtime = mtime_;
        stat->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
    }

    zip_t* old_;
    zip_uint64_t index_;
    DeflateSplice splice_;
    std::time_t mtime_;
    zip_file_t* file_ = nullptr;
    zip_uint64_t at_ = 0;
    zip_error_t error_;
};

// Checks and splices the sheet part first and replaces it, then writes the relationships its new
// element refers to. The code counts on Fail not returning, since the lines after it use what was
// checked.
void WriteSheetLinks(ArchiveEdit& edit, int number, const SheetLinks& links)
{
    const std::string sheet_name = "xl/worksheets/sheet" + std::to_string(number) + ".xml";
    const std::string relationships_name = "xl/worksheets/_rels/sheet" + std::to_string(number) + ".xml.rels";
    const zip_int64_t sheet = edit.Find(sheet_name);
    if (sheet < 0)
        edit.Fail("the file has no part \"" + sheet_name + "\"");
    const zip_stat_t info = edit.Stat(static_cast<zip_uint64_t>(sheet));
    // The splice works on raw deflate data and its result is compared with the recorded CRC, so
    // both must be there.
    if (!(info.valid & ZIP_STAT_COMP_METHOD) || info.comp_method != ZIP_CM_DEFLATE || !(info.valid & ZIP_STAT_CRC))
        edit.Fail("the part \"" + sheet_name + "\" is not deflated");

    // The links follow the relationships the sheet has.
    const zip_int64_t relationships = edit.Find(relationships_name);
    std::string old_relationships;
    if (relationships >= 0) {
        old_relationships = edit.Read(static_cast<zip_uint64_t>(relationships));
        if (old_relationships.rfind(RelationshipsEnd) == std::string::npos)
            edit.Fail("the part \"" + relationships_name + "\" has no end");
    }
    // With no relationships the highest id is 0 and the links start at rId1; with rId1 and rId3
    // present they start at rId4, so no such id is used twice.
    const int first_id = HighestRelationshipId(old_relationships) + 1;

    zip_file_t* file = zip_fopen_index(edit.Old(), static_cast<zip_uint64_t>(sheet), ZIP_FL_COMPRESSED);
    if (!file)
        edit.Fail(zip_strerror(edit.Old()));
    // Closes the old part when an exception leaves the function; on the normal path the reset
    // below does it.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closing(file, zip_fclose);
    const auto read = [&](char* buffer, std::size_t size) -> std::size_t {
        const zip_int64_t got = zip_fread(file, buffer, size);
        if (got < 0)
            edit.Fail("the part \"" + sheet_name + "\" cannot be read");
        return static_cast<std::size_t>(got);
    };
    DeflateSplice splice;
    try {
        // HyperlinksPlace chooses where in the text after the sheet data the element goes. The
        // first id must be the one given to Relationships below.
        splice = InsertIntoDeflate(read, "</sheetData>", HyperlinksPlace, links.Element(first_id));
    } catch (const std::runtime_error& fault) {
        edit.Fail("the part \"" + sheet_name + "\": " + fault.what());
    }
    closing.reset();
    // Compares the CRC of the old content, as found while splicing, with the one the archive
    // records. Without this, damaged cells would go into the new part under a new, matching CRC.
    if (splice.old_crc != info.crc)
        edit.Fail("the part \"" + sheet_name + "\" is damaged");

    // The object reads the kept blocks only when libzip reads the source, so the old archive must
    // stay open until then. It has the old part's time, which the new part therefore keeps.
    auto* part = new SplicedPart(edit.Old(), static_cast<zip_uint64_t>(sheet), std::move(splice), info.mtime);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(SplicedPart::Callback, part, &error);
    zip_error_fini(&error);
    if (!source) {
        // No source was made that could free the object, so it is deleted here.
        delete part;
        edit.Fail("no memory for the new sheet part");
    }
    edit.Replace(static_cast<zip_uint64_t>(sheet), source);

    if (relationships >= 0) {
        // The new entries go in front of the last end tag, and the old ones stay as they were.
        const std::size_t end = old_relationships.rfind(RelationshipsEnd);
        std::string next = old_relationships.substr(0, end) + links.Relationships(first_id) + old_relationships.substr(end);
        old_relationships.clear();
        edit.Replace(static_cast<zip_uint64_t>(relationships), std::move(next));
    } else {
        std::string next = std::string(RelationshipsStart) + links.Relationships(first_id) + std::string(RelationshipsEnd);
        edit.Add(relationships_name, std::move(next), static_cast<zip_uint64_t>(sheet));
    }
}

}  // namespace

bool SheetLinks::Add(std::uint32_t row, std::uint16_t col, const std::string& target)
{
    // The library's own escaping, so that a target reads as it always has.
    std::unique_ptr<char, decltype(&std::free)> escaped(lxw_escape_url_characters(target.c_str(), LXW_FALSE), std::free);
    if (!escaped)
        throw std::bad_alloc();
    // The limit applies to the escaped target and counts characters, not bytes. A longer target is
    // not stored, and false tells the caller so.
    if (lxw_utf8_strlen(escaped.get()) > MaxTargetLength)
        return false;
    targets_ += escaped.get();
    // Only the end of each target is kept, as it begins where the one before ends: targets of 10
    // and 15 bytes have the ends 10 and 25.
    links_.push_back({row, col, static_cast<std::uint32_t>(targets_.size())});
    return true;
}

std::string SheetLinks::Element(int first_id) const
{
    std::string out;
    out.reserve(links_.size() * 48 + 32);
    out += "<hyperlinks>";
    char cell[LXW_MAX_CELL_NAME_LENGTH];
    int id = first_id;
    for (const Link& link : links_) {
        lxw_rowcol_to_cell(cell, link.row, link.col);
        out += "<hyperlink ref=\"";
        out += cell;
        out += "\" r:id=\"rId";
        // The ids follow the order of adding: with a first id of 4, the third link gets rId6 here
        // and in Relationships.
        out += std::to_string(id++);
        out += "\"/>";
    }
    out += "</hyperlinks>";
    return out;
}

std::string SheetLinks::Relationships(int first_id) const
{
    std::string out;
    out.reserve(links_.size() * 150 + targets_.size());
    int id = first_id;
    std::uint32_t begin = 0;
    for (const Link& link : links_) {
        out += "<Relationship Id=\"rId";
        out += std::to_string(id++);
        out += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" Target=\"";
        // Add has escaped the target as a URL, which leaves characters such as the ampersand to be
        // escaped here for XML.
        AppendAttribute(out, std::string_view(targets_).substr(begin, link.target_end - begin));
        out += "\" TargetMode=\"External\"/>";
        begin = link.target_end;
    }
    return out;
}

// Walks over the elements that follow the cells and gives the offset of the first one that may not
// stand before the hyperlinks. With mergeCells and then pageMargins in the text, that is the start
// of pageMargins. The order matters because the worksheet schema fixes the sequence of these
// elements.
std::size_t HyperlinksPlace(std::string_view after_sheet_data)
{
    // What a worksheet holds between its cells and its hyperlinks.
    static constexpr std::string_view Before[] = {
        "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState",
        "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations"};
    const std::string_view text = after_sheet_data;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos)
            return text.size();
        const std::size_t name_end = text.find_first_of(" \t\r\n/>", open + 1);
        // For an end tag the name is empty, as the search stops at its slash. An empty name is not
        // in the list, so the worksheet's own end tag ends the walk at the latest.
        const std::string_view name = text.substr(open + 1, name_end == std::string_view::npos ? 0 : name_end - open - 1);
        if (std::find(std::begin(Before), std::end(Before), name) == std::end(Before))
            return open;
        const std::size_t tag_end = text.find('>', open);
        if (tag_end == std::string_view::npos)
            return text.size();
        // An element closed in its own tag has no end tag to look for.
        if (text[tag_end - 1] == '/') {
            at = tag_end + 1;
            continue;
        }
        const std::string closing = "</" + std::string(name) + ">";
        const std::size_t close = text.find(closing, tag_end);
        // Goes on behind the element's end tag, so its children are not examined. If that tag is
        // missing, the next search finds nothing and the end of the text is returned.
        at = close == std::string_view::npos ? text.size() : close + closing.size();
    }
}

void WriteHyperlinks(const std::string& path, const std::vector<NumberedSheetLinks>& sheets)
{
    ArchiveEdit edit(path, L"write the hyperlinks");
    // Sheets without links are left alone, since a hyperlinks element must hold at least one
    // hyperlink.
    for (const NumberedSheetLinks& sheet : sheets)
        if (sheet.links && !sheet.links->Empty())
            WriteSheetLinks(edit, sheet.number, *sheet.links);
    // One commit covers all the sheets, so the edit is finished once and not for each sheet.
    edit.Commit();
}

}  // namespace xlsw
