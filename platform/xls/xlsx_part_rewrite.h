// Parts of a written workbook file rewritten in place, for what the workbook
// library cannot write itself.
#pragma once

#include <zip.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xlsw {

// An edit of the workbook file at a path: parts replaced or added, written
// when it is committed. The ZIP library writes the new archive beside the
// file and renames it over the file; until then the old parts can be read.
// Every fault raises EFileStreamError "Cannot <what> of "<path>": <cause>.".
class ArchiveEdit {
public:
    ArchiveEdit(const std::string& path, std::wstring what);
    // Leaves the file as it was unless committed.
    ~ArchiveEdit();
    ArchiveEdit(const ArchiveEdit&) = delete;
    ArchiveEdit& operator=(const ArchiveEdit&) = delete;

    // The index of a part, or -1 when the file has none of that name.
    zip_int64_t Find(const std::string& name) const;
    zip_int64_t Count() const;
    // A part's name, sizes, CRC and compression in the old file.
    zip_stat_t Stat(zip_uint64_t index) const;
    // A part of the old file, inflated.
    std::string Read(zip_uint64_t index) const;
    // The old file, to read parts from while the new one is written.
    zip_t* Old() const { return old_; }

    // Replaces a part by what the source gives, or by the bytes.
    void Replace(zip_uint64_t index, zip_source_t* source);
    void Replace(zip_uint64_t index, std::string bytes);
    // Adds a part, dated as the old part at `dated_as` is.
    void Add(const std::string& name, std::string bytes, zip_uint64_t dated_as);
    // Writes the new file over the old one.
    void Commit();

    [[noreturn]] void Fail(const std::string& cause) const;

private:
    zip_source_t* Buffer(std::string bytes);

    std::string path_;
    std::wstring what_;
    zip_t* old_ = nullptr;   // read only
    zip_t* edit_ = nullptr;  // the same file, changed
    std::vector<std::unique_ptr<std::string>> buffers_;  // read when the archive is written
};

// Rewrites the workbook file at the path: every part whose name `chosen`
// accepts becomes what `rewrite` makes of its bytes; answers the number of
// parts rewritten. EFileStreamError "Cannot <what> of "<path>": <cause>."
// when the file cannot be read or written back.
int RewriteParts(const std::string& path, const std::wstring& what, const std::function<bool(std::string_view)>& chosen,
                 const std::function<std::string(const std::string&)>& rewrite);

}  // namespace xlsw
