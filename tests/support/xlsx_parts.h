// Test helpers for workbooks: zip a set of parts into .xlsx bytes, a minimal
// workbook around given sheet XML, and file helpers.
#pragma once

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace testxlsx {

// Part name and content, in archive order.
using Parts = std::vector<std::pair<std::string, std::string>>;

// The bytes of a ZIP archive holding the parts, deflated or, for large
// parts a test only reads, stored.
std::string Zip(const Parts& parts, bool deflate = true);

// A part whose bytes a libzip source callback makes as they are asked for,
// for a part too large to hold in a test.
struct StreamedPart {
    std::string name;
    zip_source_callback callback = nullptr;
    void* state = nullptr;
};

// The archive of the parts, the one named streamed.name (in parts, with
// any content) taking its bytes from the callback.
std::string Zip(const Parts& parts, const StreamedPart& streamed);

// The parts of a minimal workbook: one worksheet "Sheet1" whose <sheetData>
// content is sheetData, and a shared string table of the given <si> items
// when sharedItems is not empty.
Parts MinimalParts(const std::string& sheetData, const std::string& sharedItems = "");

// Replaces (or adds) one part.
void SetPart(Parts& parts, const std::string& name, const std::string& content);
void RemovePart(Parts& parts, const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// A file path under the source tree.
std::string SourcePath(const std::string& relative);
// A fresh path in a per-process temporary folder.
std::string TempPath(const std::string& name);

}  // namespace testxlsx
