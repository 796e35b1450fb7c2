// The container of an .xlsx workbook: a ZIP archive of XML parts tied
// together by relationship parts. Read-only, from bytes held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx {

// The most bytes one part may inflate to: no part of a database workbook
// comes near it; a larger one is a damaged or hostile archive.
constexpr std::uint64_t kMaxPartSize = 256u * 1024u * 1024u;

// One relationship of a part: its type URI and the resolved part name.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // part name inside the package, no leading "/"
    bool external = false;
};

// The bytes of one part, read a chunk at a time.
class PartStream {
public:
    virtual ~PartStream() = default;
    // Fills at most capacity bytes and returns how many; 0 at the end.
    // Throws EXLSReadError for a damaged part or one too large to read.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

// A part whose bytes are held in memory (they must outlive the stream).
class BytesStream : public PartStream {
public:
    explicit BytesStream(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    std::string_view bytes_;
};

// The ZIP archive of a workbook. Every failure throws EXLSReadError.
class Package {
public:
    // Opens the archive held in bytes; the bytes must outlive the package.
    explicit Package(std::string_view bytes);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Whether the package holds a part of that name (case-insensitive).
    bool Has(const std::string& partName) const;
    // The uncompressed bytes of a part; throws when it is missing or damaged.
    std::string Read(const std::string& partName) const;
    // The uncompressed bytes of a part as they inflate, never more than
    // kMaxPartSize; throws when it is missing.
    std::unique_ptr<PartStream> Open(const std::string& partName) const;
    // The relationships of a part ("" for the package itself); empty when
    // the part has no relationship part.
    std::vector<Relationship> Relationships(const std::string& sourcePart) const;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

// The first relationship whose type ends with "/" + kind ("officeDocument",
// "worksheet", "sharedStrings"), or null.
const Relationship* FindByKind(const std::vector<Relationship>& rels, std::string_view kind);
const Relationship* FindById(const std::vector<Relationship>& rels, std::string_view id);

// The part name a relationship target denotes, seen from the source part:
// absolute targets ("/xl/workbook.xml") start at the package root, relative
// ones ("worksheets/sheet1.xml", "../x.xml") at the source part's folder.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target);

}  // namespace xlsx
