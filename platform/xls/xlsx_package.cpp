/*
 * Opens a ZIP workbook held in memory and gives access to its parts, either as a stream or read
 * whole, and to the relationships that link them. Package keeps the archive open for its lifetime;
 * Open finds a part and returns a stream over it, Read drains such a stream, and Relationships
 * parses what Read returns. The targets of internal relationships come out as part names that can
 * go straight back to Open. Damaged, missing or oversized parts raise EXLSReadError, while a part
 * without a relationships part just has an empty list.
 */
#include "platform/xls/xlsx_package.h"

#include "platform/xls/xls_errors.h"
#include "platform/xls/xlsx_xml.h"

#include <zip.h>

#include <pugixml.hpp>

#include <algorithm>

namespace xlsx {

namespace {

std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

// Owns the libzip handle, which stays null until the open succeeds, so a Package constructor that
// throws has nothing to discard. zip_discard closes the archive without writing anything.
struct Package::Archive {
    zip_t* zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

Package::Package(std::string_view bytes) : archive_(std::make_unique<Archive>())
{
    if (bytes.empty())
        throw EXLSReadError("The file is empty; it is not an .xlsx workbook.");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from it in place, so the bytes must
    // outlive the Package.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw EXLSReadError("The workbook cannot be opened.");
    }
    archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_->zip) {
        // Only a successful open hands the source to the archive, so here it must be freed. The
        // code is taken before zip_error_fini clears the error.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP)
            throw EXLSReadError("The file is not an .xlsx workbook (no ZIP archive).");
        throw EXLSReadError("The workbook is damaged: " + ZipErrorText(code) + ".");
    }
    zip_error_fini(&error);
}

// Defined here because destroying the unique_ptr needs the complete Archive type.
Package::~Package() = default;

bool Package::Has(const std::string& partName) const
{
    return zip_name_locate(archive_->zip, partName.c_str(), ZIP_FL_NOCASE) >= 0;
}

namespace {

// A part inflating as it is read; refused once it grows past kMaxPartSize,
// whatever size the archive states.
class ZipPartStream : public PartStream {
public:
    // Takes over the open file and closes it on destruction; it reads from the Package's archive,
    // so the Package must still be alive.
    ZipPartStream(zip_file_t* file, std::string partName) : file_(file), partName_(std::move(partName)) {}
    ~ZipPartStream() override { zip_fclose(file_); }
    ZipPartStream(const ZipPartStream&) = delete;
    ZipPartStream& operator=(const ZipPartStream&) = delete;

    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        const zip_int64_t n = zip_fread(file_, buffer, capacity);
        if (n < 0)
            throw EXLSReadError("The workbook part \"" + partName_ + "\" is damaged: " + zip_file_strerror(file_) + ".");
        read_ += static_cast<std::uint64_t>(n);
        // A part of exactly kMaxPartSize bytes passes; the chunk that crosses the limit raises the
        // error instead of being returned.
        if (read_ > kMaxPartSize)
            throw EXLSReadError("The workbook part \"" + partName_ + "\" is too large.");
        return static_cast<std::size_t>(n);
    }

private:
    zip_file_t* file_;
    std::string partName_;
    std::uint64_t read_ = 0;
};

}  // namespace

// Hands out the remaining bytes and moves past them: with 10 left and a capacity of 4, the calls
// return 4, 4, 2 and then 0 for the end.
std::size_t BytesStream::Read(char* buffer, std::size_t capacity)
{
    const std::size_t n = std::min(capacity, bytes_.size());
    std::copy_n(bytes_.data(), n, buffer);
    bytes_.remove_prefix(n);
    return n;
}

std::unique_ptr<PartStream> Package::Open(const std::string& partName) const
{
    const zip_int64_t index = zip_name_locate(archive_->zip, partName.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        throw EXLSReadError("The workbook has no part \"" + partName + "\".");
    // The size the archive states is checked first, the bytes inflated while
    // reading next: the statement may lie.
    zip_stat_t stat;
    zip_stat_init(&stat);
    // When the archive states no size, the part is still opened and the limit rests on the
    // stream's own count.
    if (zip_stat_index(archive_->zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > kMaxPartSize)
        throw EXLSReadError("The workbook part \"" + partName + "\" is too large.");
    zip_file_t* file = zip_fopen_index(archive_->zip, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw EXLSReadError("The workbook part \"" + partName + "\" cannot be read: " +
                            zip_strerror(archive_->zip) + ".");
    return std::make_unique<ZipPartStream>(file, partName);
}

std::string Package::Read(const std::string& partName) const
{
    const std::unique_ptr<PartStream> part = Open(partName);
    std::string data;
    char chunk[64 * 1024];
    while (const std::size_t n = part->Read(chunk, sizeof chunk))
        data.append(chunk, n);
    return data;
}

// The list belongs to the source part: "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels",
// and an empty name to "_rels/.rels", the relationships of the package itself.
std::vector<Relationship> Package::Relationships(const std::string& sourcePart) const
{
    std::string relsPart;
    const size_t slash = sourcePart.rfind('/');
    if (slash == std::string::npos)
        relsPart = "_rels/" + sourcePart + ".rels";
    else
        relsPart = sourcePart.substr(0, slash + 1) + "_rels/" + sourcePart.substr(slash + 1) + ".rels";
    std::vector<Relationship> rels;
    if (!Has(relsPart))
        return rels;
    pugi::xml_document doc;
    ParseXml(doc, Read(relsPart), relsPart);
    const pugi::xml_node root = doc.document_element();
    if (LocalName(root) != "Relationships")
        throw EXLSReadError("The workbook part \"" + relsPart + "\" is not a relationship part.");
    for (pugi::xml_node node : root.children()) {
        if (LocalName(node) != "Relationship")
            continue;
        Relationship rel;
        // pugixml gives an empty string for a missing attribute, so a relationship without
        // TargetMode counts as internal.
        rel.id = node.attribute("Id").value();
        rel.type = node.attribute("Type").value();
        rel.external = std::string_view(node.attribute("TargetMode").value()) == "External";
        const std::string target = node.attribute("Target").value();
        // An external target is no part name and is kept exactly as written.
        rel.target = rel.external ? target : ResolveTarget(sourcePart, target);
        rels.push_back(std::move(rel));
    }
    return rels;
}

// Compares only the last segment of the type, so the URI before it does not matter. The slash
// check keeps "sheet" from matching a type ending in "/worksheet". The pointer leads into rels and
// is valid only while that vector is unchanged.
const Relationship* FindByKind(const std::vector<Relationship>& rels, std::string_view kind)
{
    for (const Relationship& rel : rels) {
        const std::string_view type = rel.type;
        if (type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
            type[type.size() - kind.size() - 1] == '/')
            return &rel;
    }
    return nullptr;
}

const Relationship* FindById(const std::vector<Relationship>& rels, std::string_view id)
{
    for (const Relationship& rel : rels)
        if (rel.id == id)
            return &rel;
    return nullptr;
}

// A target starting with "/" counts from the package root, any other from the source part's
// folder: "xl/worksheets/sheet1.xml" with "../media/a.png" gives "xl/media/a.png". The result has
// no leading slash, as ZIP entry names have none.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target)
{
    std::string path;
    if (!target.empty() && target[0] == '/') {
        path = target;
    } else {
        const size_t slash = sourcePart.rfind('/');
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    // Normalise the segments: drop empty and "." ones, let ".." climb.
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." above the root is ignored, so the name cannot climb out of the package.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& segment : segments) {
        if (!result.empty())
            result += '/';
        result += segment;
    }
    return result;
}

}  // namespace xlsx
