// The container of an .xlsx workbook: a ZIP archive of XML parts tied
// together by relationship parts. Read-only, from bytes held in memory.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx {

// One relationship of a part: its type URI and the resolved part name.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // part name inside the package, no leading "/"
    bool external = false;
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
