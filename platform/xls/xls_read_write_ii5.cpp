#include "platform/xls/xls_read_write_ii5.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

wchar_t UserDecimalSeparator()
{
    return L'.';
}

}  // namespace

EXLSReadError::EXLSReadError(const std::string& message)
    : std::runtime_error(message), message_(pugi::as_wide(message.c_str()))
{
}

std::wstring TXLSWorksheet::AsString(int col, int row) const
{
    const TXLSCell* cell = Cell(col, row);
    if (!cell)
        return std::wstring();
    switch (cell->kind) {
    case TXLSCell::Number:
        return xlsx::FloatToText(cell->number, UserDecimalSeparator());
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
    if (cell->kind == TXLSCell::Text && xlsx::TextToFloat(cell->text, UserDecimalSeparator(), value))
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
    const std::string path = pugi::as_utf8(Filename.c_str());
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

namespace xlsx {

bool TextToFloat(const std::wstring& text, wchar_t decimalSeparator, double& value)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(static_cast<wint_t>(text[begin])))
        ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(text[end - 1])))
        --end;
    if (begin < end && text[begin] == L'+')
        ++begin;
    // Only the shape of a plain decimal number is accepted; from_chars would
    // also take "inf", "nan" and hexadecimal forms.
    std::string plain;
    bool digits = false;
    bool separator = false;
    bool exponent = false;
    for (size_t i = begin; i < end; ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            digits = true;
            plain += static_cast<char>(c);
        } else if (c == decimalSeparator && !separator && !exponent) {
            separator = true;
            plain += '.';
        } else if ((c == L'e' || c == L'E') && digits && !exponent) {
            exponent = true;
            plain += 'e';
            if (i + 1 < end && (text[i + 1] == L'+' || text[i + 1] == L'-'))
                plain += static_cast<char>(text[++i]);
        } else if (c == L'-' && i == begin) {
            plain += '-';
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    double parsed = 0.0;
    const auto [last, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    if (ec != std::errc() || last != plain.data() + plain.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::wstring FloatToText(double value, wchar_t decimalSeparator)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    std::wstring out;
    const size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    for (char c : mantissa)
        out += c == '.' ? decimalSeparator : static_cast<wchar_t>(c);
    if (e != std::string::npos) {
        // "1e-07" becomes "1E-7", "1e+15" becomes "1E15".
        out += L'E';
        size_t i = e + 1;
        if (text[i] == '-')
            out += L'-';
        if (text[i] == '-' || text[i] == '+')
            ++i;
        while (i + 1 < text.size() && text[i] == '0')
            ++i;
        for (; i < text.size(); ++i)
            out += static_cast<wchar_t>(text[i]);
    }
    return out;
}

}  // namespace xlsx
