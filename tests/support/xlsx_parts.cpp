/*
 * Builds workbook archives in memory from a list of named parts, and reads and writes the files
 * that tests need. A test usually starts from MinimalParts, adjusts the list with SetPart or
 * RemovePart, packs it with Zip and stores the bytes with WriteFile under a TempPath. Both forms
 * of Zip go through Archive, which does the libzip work. Failures to build the archive or to open
 * or write a file are thrown as std::runtime_error.
 */
#include "tests/support/xlsx_parts.h"

#include "tests/support/source_tree.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testxlsx {

namespace {

// The archive of the parts; the part named streamed.name, if any, takes its
// bytes from the callback and is deflated at the fastest level.
std::string Archive(const Parts& parts, bool deflate, const StreamedPart& streamed)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference and zip_close releases it. This second one keeps the
    // buffer alive so that the finished bytes can be read below.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open_from_source failed");
    for (const auto& [name, content] : parts) {
        const bool fromCallback = !streamed.name.empty() && name == streamed.name;
        // The buffer source does not copy the content, and libzip reads it in zip_close, so parts
        // must stay unchanged until then. The same holds for the callback's state.
        zip_source_t* source = fromCallback ? zip_source_function(archive, streamed.callback, streamed.state)
                                            : zip_source_buffer(archive, content.data(), content.size(), 0);
        // With the overwrite flag a repeated name replaces the earlier entry, so the last content
        // in the list wins.
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        if (index < 0)
            throw std::runtime_error("zip_file_add failed");
        const auto at = static_cast<zip_uint64_t>(index);
        // The streamed part is deflated at level 1 whatever the deflate argument says. For other
        // parts deflate needs no call, because it is libzip's default.
        if (fromCallback && zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 1) < 0)
            throw std::runtime_error("zip_set_file_compression failed");
        if (!deflate && !fromCallback && zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) < 0)
            throw std::runtime_error("zip_set_file_compression failed");
    }
    // The sources are read, the callback runs and the compression happens here, not in the loop
    // above.
    if (zip_close(archive) < 0)
        throw std::runtime_error("zip_close failed");
    std::string bytes;
    zip_source_open(buffer);
    // The size is found by seeking to the end, after which the source is rewound for the read.
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    // Gives back the reference taken by zip_source_keep, which frees the buffer; the bytes have
    // been copied out by now.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace

std::string Zip(const Parts& parts, bool deflate)
{
    // The empty name marks that no part is streamed.
    return Archive(parts, deflate, StreamedPart{});
}

std::string Zip(const Parts& parts, const StreamedPart& streamed)
{
    // A streamed name that does not occur in parts has no effect: the callback is reached only
    // through a matching entry.
    return Archive(parts, true, streamed);
}

// Both arguments are inserted as raw XML without escaping, so markup characters in texts must
// already be escaped.
Parts MinimalParts(const std::string& sheetData, const std::string& sharedItems)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Parts parts;
    parts.emplace_back("[Content_Types].xml",
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    // A reader follows a chain: this part names the workbook, the workbook names its sheet by
    // rId1, and the workbook's own relationships turn rId1 into a path relative to xl/.
    parts.emplace_back("_rels/.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                       "</Relationships>");
    parts.emplace_back("xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                              "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                              "</sheets></workbook>");
    std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The relationship and the string table part further down hang on the same condition, so
    // neither appears without the other.
    if (!sharedItems.empty())
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    parts.emplace_back("xl/_rels/workbook.xml.rels", rels);
    parts.emplace_back("xl/worksheets/sheet1.xml",
                       "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>");
    if (!sharedItems.empty())
        parts.emplace_back("xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sharedItems + "</sst>");
    return parts;
}

// Replacing keeps the part's place in the archive order, while a new part goes to the end. If a
// name occurs twice, the first one is changed.
void SetPart(Parts& parts, const std::string& name, const std::string& content)
{
    for (auto& part : parts)
        if (part.first == name) {
            part.second = content;
            return;
        }
    parts.emplace_back(name, content);
}

void RemovePart(Parts& parts, const std::string& name)
{
    // Removes every part of that name; an unknown name changes nothing.
    std::erase_if(parts, [&](const auto& part) { return part.first == name; });
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream content;
    // For an empty file this insertion sets the fail state of content, but str() still gives the
    // empty string.
    content << file.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // An open that failed shows up here too, because the stream stays in its failed state through
    // the write.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string SourcePath(const std::string& relative)
{
    return lumora_test::SourceFile(relative);
}

namespace {

// The per-process folder of TempPath, removed when the process ends.
struct TempFolder {
    std::filesystem::path path;
    // The process id in the name keeps test programs that run at the same time out of each other's
    // files.
    TempFolder()
        : path(std::filesystem::temp_directory_path() / ("lumora-xlsx-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string TempPath(const std::string& name)
{
    // Made on the first call and destroyed at normal process exit, which removes the files. Only
    // the path is formed: the same name gives the same path again, and no file is created.
    static const TempFolder folder;
    return (folder.path / name).string();
}

}  // namespace testxlsx
