#include "platform/xls/xls_read_write_ii5.h"

#include "platform/vcl/sysutils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

EXLSReadError::EXLSReadError(const std::string& message) : Exception(UTF8ToString(message))
{
}

std::wstring TXLSWorksheet::AsString(int col, int row) const
{
    const TXLSCell* cell = Cell(col, row);
    if (!cell)
        return std::wstring();
    switch (cell->kind) {
    case TXLSCell::Number:
        return FloatToStr(cell->number);
    case TXLSCell::Boolean:
        return cell->number != 0.0 ? L"TRUE" : L"FALSE";
    case TXLSCell::Text:
    case TXLSCell::Error:
        return cell->text;
    case TXLSCell::Blank:
        break;
    }
    return std::wstring();
}

double TXLSWorksheet::AsFloat(int col, int row) const
{
    const TXLSCell* cell = Cell(col, row);
    if (!cell)
        return 0.0;
    if (cell->kind == TXLSCell::Number)
        return cell->number;
    double value = 0.0;
    if (cell->kind == TXLSCell::Text && TryStrToFloat(cell->text, value, FormatSettings))
        return value;
    return 0.0;
}

const TXLSCell* TXLSWorksheet::Cell(int col, int row) const
{
    const auto it = cells_.find({row, col});
    return it == cells_.end() ? nullptr : &it->second;
}

void TXLSWorksheet::SetCell(int col, int row, TXLSCell cell)
{
    if (cell.kind == TXLSCell::Blank) {
        if (cells_.erase({row, col}) == 0)
            return;
        const auto column = columns_.find(col);
        if (--column->second == 0)
            columns_.erase(column);
        return;
    }
    const auto [at, added] = cells_.insert_or_assign({row, col}, std::move(cell));
    if (added)
        ++columns_[col];
}

void TXLSWorksheet::Clear()
{
    cells_.clear();
    columns_.clear();
    Name.clear();
}

TXLSWorksheet& TXLSWorksheets::operator[](int index)
{
    return const_cast<TXLSWorksheet&>(std::as_const(*this)[index]);
}

const TXLSWorksheet& TXLSWorksheets::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EXLSReadError("The workbook has no sheet " + std::to_string(index) + ".");
    return *sheets_[static_cast<size_t>(index)];
}

TXLSWorksheet& TXLSWorksheets::Add()
{
    sheets_.push_back(std::make_unique<TXLSWorksheet>());
    return *sheets_.back();
}

namespace {

// The bytes of a regular file, opened without waiting (a pipe would block
// the open) and read to the size it had when opened.
std::string ReadRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EXLSReadError("The file \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        throw EXLSReadError("The file \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
    if (!S_ISREG(info.st_mode))
        throw EXLSReadError("The file \"" + path + "\" is not a regular file; it is not an .xlsx workbook.");
    if (info.st_size > TXLSReadWriteII5::MaxFileSize)
        throw EXLSReadError("The file \"" + path + "\" is too large for a workbook (" + std::to_string(info.st_size) +
                            " bytes).");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EXLSReadError("The file \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
        if (n == 0)
            break;  // the file shrank while it was read
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

void TXLSReadWriteII5::Read()
{
    Sheets.Clear();
    const std::string path = UTF8Encode(Filename);
    try {
        const std::string content = ReadRegularFile(path);
        auto sheet = std::make_unique<TXLSWorksheet>();
        xlsx::ReadFirstWorksheet(content, *sheet);
        Sheets.Add() = std::move(*sheet);
    } catch (const std::bad_alloc&) {
        // What the read held is freed by now: the report has memory again.
        Sheets.Clear();
        throw EXLSReadError("There is not enough memory to read the workbook \"" + path + "\".");
    }
}
