/*
 * Loads the first worksheet of an .xlsx file and answers lookups on its cells. Read takes the
 * whole file into a string, has ReadFirstWorksheet fill a separate sheet and moves that one into
 * Sheets once parsing has succeeded, so a failed read leaves the list empty. Texts lie in the cell
 * store as UTF-8 and are converted to wide strings on each lookup.
 */
#include "platform/xls/xls_read_write_ii5.h"

#include "platform/vcl/sysutils.h"
#include "platform/xls/xlsx_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

EXLSReadError::EXLSReadError(const std::string& message) : Exception(UTF8ToString(message))
{
}

// Cell and SetCell cast between the two enums by value, so both must list their common kinds in
// the same order.
static_assert(static_cast<int>(TXLSCell::Error) == xlsx::CellSlot::Error, "a cell keeps its kind in the store");

std::wstring TXLSWorksheet::AsString(int col, int row) const
{
    const xlsx::CellSlot* cell = cells_.Find(col, row);
    if (!cell)
        return std::wstring();
    switch (cell->kind) {
    case xlsx::CellSlot::Number:
        return FloatToStr(cell->number);
    case xlsx::CellSlot::Boolean:
        return cell->number != 0.0 ? L"TRUE" : L"FALSE";
    case xlsx::CellSlot::Text:
    case xlsx::CellSlot::Error:
        return xlsx::WideFromUtf8(cells_.Text(cell->text));
    case xlsx::CellSlot::Blank:
    case xlsx::CellSlot::SharedText:
        break;
    }
    return std::wstring();
}

double TXLSWorksheet::AsFloat(int col, int row) const
{
    const xlsx::CellSlot* cell = cells_.Find(col, row);
    if (!cell)
        return 0.0;
    if (cell->kind == xlsx::CellSlot::Number)
        return cell->number;
    double value = 0.0;
    // Only numbers and texts are converted. A Boolean holds 1 or 0 in number but still gives 0.0
    // here: a TRUE cell reads as "TRUE" through AsString and as 0.0 through AsFloat.
    if (cell->kind == xlsx::CellSlot::Text &&
        TryStrToFloat(xlsx::WideFromUtf8(cells_.Text(cell->text)), value, FormatSettings))
        return value;
    return 0.0;
}

std::optional<TXLSCell> TXLSWorksheet::Cell(int col, int row) const
{
    const xlsx::CellSlot* slot = cells_.Find(col, row);
    if (!slot)
        return std::nullopt;
    TXLSCell cell;
    cell.kind = static_cast<TXLSCell::Kind>(slot->kind);
    cell.number = slot->number;
    if (slot->kind == xlsx::CellSlot::Text || slot->kind == xlsx::CellSlot::Error)
        cell.text = xlsx::WideFromUtf8(cells_.Text(slot->text));
    return cell;
}

void TXLSWorksheet::SetCell(int col, int row, const TXLSCell& cell)
{
    // Must come before the cast to 16 bits below, where column 65536 would turn into column 0.
    if (col < 0 || col >= xlsx::kMaxColumns || row < 0 || row >= xlsx::kMaxRows)
        throw EXLSReadError("The cell (" + std::to_string(col) + ", " + std::to_string(row) +
                            ") lies outside a worksheet.");
    xlsx::CellSlot slot;
    slot.col = static_cast<std::uint16_t>(col);
    slot.kind = static_cast<xlsx::CellSlot::Kind>(cell.kind);
    slot.number = cell.number;
    if (cell.kind == TXLSCell::Text || cell.kind == TXLSCell::Error)
        slot.text = cells_.AddText(xlsx::Utf8FromWide(cell.text));
    cells_.Set(row, slot);
}

void TXLSWorksheet::Clear()
{
    cells_.Clear();
    Name.clear();
}

TXLSWorksheet& TXLSWorksheets::operator[](int index)
{
    // as_const selects the const overload, which checks the range; without it this operator would
    // call itself without end.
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
    // Each sheet is its own heap object, so the reference stays valid while more sheets are added,
    // until Clear.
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
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        throw EXLSReadError("The file \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
    if (!S_ISREG(info.st_mode))
        throw EXLSReadError("The file \"" + path + "\" is not a regular file; it is not an .xlsx workbook.");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (info.st_size > TXLSReadWriteII5::MaxFileSize)
        throw EXLSReadError("The file \"" + path + "\" is too large for a workbook (" + std::to_string(info.st_size) +
                            " bytes).");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One read may return less than asked for; the loop goes on from done until the buffer is
        // full.
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EXLSReadError("The file \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
        if (n == 0)
            break;  // the file shrank while it was read
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the zero bytes left at the end when the file turned out shorter than its recorded
    // size.
    bytes.resize(done);
    return bytes;
}

}  // namespace

void TXLSReadWriteII5::Read()
{
    // Done before the file is opened, so a failure does not leave the sheets of an earlier
    // workbook behind.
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
