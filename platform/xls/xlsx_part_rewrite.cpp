#include "platform/xls/xlsx_part_rewrite.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

#include <zip.h>

#include <memory>
#include <vector>

namespace xlsw {

int RewriteParts(const std::string& path, const std::wstring& what, const std::function<bool(std::string_view)>& chosen,
                 const std::function<std::string(const std::string&)>& rewrite)
{
    const auto fail = [&](const std::string& cause) {
        throw EFileStreamError(L"Cannot " + what + L" of \"" + win::FromUtf8(path) + L"\": " + win::FromUtf8(cause) + L".");
    };
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &code);
    if (!zip)
        fail("the file is no workbook");
    auto discard = [](zip_t* z) { zip_discard(z); };
    std::unique_ptr<zip_t, decltype(discard)> guard(zip, discard);
    // The buffers are read when the archive is closed.
    std::vector<std::unique_ptr<std::string>> parts;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t info;
        if (zip_stat_index(zip, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME) || !(info.valid & ZIP_STAT_SIZE))
            fail(zip_strerror(zip));
        const std::string name = info.name;
        if (!chosen(name))
            continue;
        std::string bytes(static_cast<std::size_t>(info.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, index, 0);
        const zip_int64_t read = file ? zip_fread(file, bytes.data(), bytes.size()) : -1;
        if (file)
            zip_fclose(file);
        if (read != static_cast<zip_int64_t>(bytes.size()))
            fail("the part \"" + name + "\" cannot be read");
        parts.push_back(std::make_unique<std::string>(rewrite(bytes)));
        zip_source_t* source = zip_source_buffer(zip, parts.back()->data(), parts.back()->size(), 0);
        if (!source || zip_file_replace(zip, index, source, 0) != 0) {
            if (source)
                zip_source_free(source);
            fail(zip_strerror(zip));
        }
    }
    if (zip_close(zip) != 0)
        fail(zip_strerror(zip));
    guard.release();
    return static_cast<int>(parts.size());
}

}  // namespace xlsw
