/*
 * Reads one named entry of a ZIP file through libzip and returns its unpacked bytes, or an empty
 * string when the archive or the entry cannot be opened.
 */
#include "tests/support/workbook_part.h"

#include <zip.h>

namespace lumora_test {

std::string WorkbookPart(const std::string& path, const std::string& name)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return "";
    std::string bytes;
    if (zip_file_t* file = zip_fopen(zip, name.c_str(), 0)) {
        char chunk[65536];
        // zip_fread gives 0 at the end and a negative number on failure; both end the loop.
        for (zip_int64_t n; (n = zip_fread(file, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, static_cast<std::size_t>(n));
        zip_fclose(file);
    }
    zip_discard(zip);
    return bytes;
}

}  // namespace lumora_test
