#include "platform/xls/xls_read_write_ii5.h"

#include "platform/vcl/sysutils.h"

#include <algorithm>
#include <fstream>
#include <sstream>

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
        lastRow_ = -1;
        lastCol_ = -1;
        for (const auto& [key, value] : cells_) {
            lastRow_ = std::max(lastRow_, key.first);
            lastCol_ = std::max(lastCol_, key.second);
        }
        return;
    }
    cells_[{row, col}] = std::move(cell);
    lastRow_ = std::max(lastRow_, row);
    lastCol_ = std::max(lastCol_, col);
}

void TXLSWorksheet::Clear()
{
    cells_.clear();
    Name.clear();
    lastRow_ = -1;
    lastCol_ = -1;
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

void TXLSReadWriteII5::Read()
{
    Sheets.Clear();
    const std::string path = UTF8Encode(Filename);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EXLSReadError("The file \"" + path + "\" cannot be opened.");
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        throw EXLSReadError("The file \"" + path + "\" cannot be read.");
    auto sheet = std::make_unique<TXLSWorksheet>();
    xlsx::ReadFirstWorksheet(content.str(), *sheet);
    Sheets.Add() = std::move(*sheet);
}
