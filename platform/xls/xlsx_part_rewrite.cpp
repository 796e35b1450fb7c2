#include "platform/xls/xlsx_part_rewrite.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

namespace xlsw {

ArchiveEdit::ArchiveEdit(const std::string& path, std::wstring what) : path_(path), what_(std::move(what))
{
    int code = 0;
    old_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (old_)
        edit_ = zip_open(path.c_str(), 0, &code);
    if (!edit_) {
        if (old_)
            zip_discard(old_);
        Fail("the file is no workbook");
    }
}

ArchiveEdit::~ArchiveEdit()
{
    if (edit_)
        zip_discard(edit_);
    zip_discard(old_);
}

void ArchiveEdit::Fail(const std::string& cause) const
{
    throw EFileStreamError(L"Cannot " + what_ + L" of \"" + win::FromUtf8(path_) + L"\": " + win::FromUtf8(cause) + L".");
}

zip_int64_t ArchiveEdit::Find(const std::string& name) const
{
    return zip_name_locate(old_, name.c_str(), 0);
}

zip_int64_t ArchiveEdit::Count() const
{
    return zip_get_num_entries(old_, 0);
}

zip_stat_t ArchiveEdit::Stat(zip_uint64_t index) const
{
    zip_stat_t info;
    if (zip_stat_index(old_, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME) || !(info.valid & ZIP_STAT_SIZE))
        Fail(zip_strerror(old_));
    return info;
}

std::string ArchiveEdit::Read(zip_uint64_t index) const
{
    const zip_stat_t info = Stat(index);
    std::string bytes(static_cast<std::size_t>(info.size), '\0');
    zip_file_t* file = zip_fopen_index(old_, index, 0);
    const zip_int64_t read = file ? zip_fread(file, bytes.data(), bytes.size()) : -1;
    if (file)
        zip_fclose(file);
    if (read != static_cast<zip_int64_t>(bytes.size()))
        Fail("the part \"" + std::string(info.name) + "\" cannot be read");
    return bytes;
}

zip_source_t* ArchiveEdit::Buffer(std::string bytes)
{
    buffers_.push_back(std::make_unique<std::string>(std::move(bytes)));
    zip_source_t* source = zip_source_buffer(edit_, buffers_.back()->data(), buffers_.back()->size(), 0);
    if (!source)
        Fail(zip_strerror(edit_));
    return source;
}

void ArchiveEdit::Replace(zip_uint64_t index, zip_source_t* source)
{
    if (zip_file_replace(edit_, index, source, 0) != 0) {
        zip_source_free(source);
        Fail(zip_strerror(edit_));
    }
}

void ArchiveEdit::Replace(zip_uint64_t index, std::string bytes)
{
    Replace(index, Buffer(std::move(bytes)));
}

void ArchiveEdit::Add(const std::string& name, std::string bytes, zip_uint64_t dated_as)
{
    zip_source_t* source = Buffer(std::move(bytes));
    const zip_int64_t index = zip_file_add(edit_, name.c_str(), source, 0);
    if (index < 0) {
        zip_source_free(source);
        Fail(zip_strerror(edit_));
    }
    const zip_stat_t dated = Stat(dated_as);
    if ((dated.valid & ZIP_STAT_MTIME) && zip_file_set_mtime(edit_, static_cast<zip_uint64_t>(index), dated.mtime, 0) != 0)
        Fail(zip_strerror(edit_));
}

void ArchiveEdit::Commit()
{
    if (zip_close(edit_) != 0)
        Fail(zip_strerror(edit_));
    edit_ = nullptr;
}

int RewriteParts(const std::string& path, const std::wstring& what, const std::function<bool(std::string_view)>& chosen,
                 const std::function<std::string(const std::string&)>& rewrite)
{
    ArchiveEdit edit(path, what);
    int rewritten = 0;
    for (zip_int64_t i = 0; i < edit.Count(); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        if (!chosen(edit.Stat(index).name))
            continue;
        edit.Replace(index, rewrite(edit.Read(index)));
        ++rewritten;
    }
    edit.Commit();
    return rewritten;
}

}  // namespace xlsw
