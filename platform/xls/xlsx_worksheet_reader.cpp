// Reading worksheet 0 of an .xlsx package: the package relationships lead to
// the workbook part, its first <sheet> and the workbook relationships lead to
// the worksheet part and to the shared strings.
#include "platform/xls/xls_read_write_ii5.h"
#include "platform/xls/xlsx_package.h"
#include "platform/xls/xlsx_xml.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace xlsx {

namespace {

constexpr int kMaxColumns = 16384;   // XFD
constexpr int kMaxRows = 1048576;

std::wstring Wide(std::string_view utf8)
{
    return pugi::as_wide(std::string(utf8).c_str());
}

std::string_view Trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// Workbook texts carry characters XML cannot hold as "_xHHHH_" (a carriage
// return is "_x000D_"); "_x005F_" escapes a literal underscore.
std::wstring DecodeEscapes(const std::wstring& text)
{
    if (text.find(L"_x") == std::wstring::npos)
        return text;
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'_' && i + 6 < text.size() && text[i + 1] == L'x' && text[i + 6] == L'_') {
            int code = 0;
            bool hex = true;
            for (size_t k = 2; k < 6; ++k) {
                const int d = HexDigit(text[i + k]);
                if (d < 0) {
                    hex = false;
                    break;
                }
                code = code * 16 + d;
            }
            if (hex) {
                out += static_cast<wchar_t>(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a string item (<si>, <is>): its own <t> or the <t> of each
// rich-text run <r>; phonetic runs (<rPh>) are not part of the text.
std::wstring StringItemText(const pugi::xml_node& item)
{
    std::wstring text;
    for (pugi::xml_node child : item.children()) {
        const std::string_view name = LocalName(child);
        if (name == "t") {
            text += Wide(child.text().get());
        } else if (name == "r") {
            const pugi::xml_node t = Child(child, "t");
            if (t)
                text += Wide(t.text().get());
        }
    }
    return DecodeEscapes(text);
}

std::vector<std::wstring> ReadSharedStrings(const Package& package, const std::string& part)
{
    pugi::xml_document doc;
    ParseXml(doc, package.Read(part), part);
    std::vector<std::wstring> strings;
    for (pugi::xml_node si : doc.document_element().children())
        if (LocalName(si) == "si")
            strings.push_back(StringItemText(si));
    return strings;
}

// A cell reference "B3" as zero-based (column, row); false when malformed.
bool ParseCellRef(std::string_view ref, int& col, int& row)
{
    size_t i = 0;
    int c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        c = c * 26 + (ref[i] - 'A' + 1);
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    const auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    if (ec != std::errc() || end != ref.data() + ref.size() || r < 1 || r > kMaxRows || ref[i] == '+')
        return false;
    col = c - 1;
    row = r - 1;
    return true;
}

std::string CellName(int col, int row)
{
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

bool ParseNumber(std::string_view text, double& value)
{
    text = Trimmed(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool ReadFixed(std::string_view text, size_t pos, size_t len, int& value)
{
    if (pos + len > text.size())
        return false;
    for (size_t i = pos; i < pos + len; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + pos, text.data() + pos + len, value);
    return true;
}

// An ISO 8601 date cell ("2024-03-01", "2024-03-01T12:30:00Z") as its
// serial number in the workbook's date system.
bool IsoDateToSerial(std::string_view text, bool date1904, double& serial)
{
    text = Trimmed(text);
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (!ReadFixed(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !ReadFixed(text, 5, 2, m) ||
        text[7] != '-' || !ReadFixed(text, 8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    double fraction = 0.0;
    if (text.size() > 10) {
        if (text[10] != 'T' || text.size() < 19 || !ReadFixed(text, 11, 2, hh) || text[13] != ':' ||
            !ReadFixed(text, 14, 2, mm) || text[16] != ':' || !ReadFixed(text, 17, 2, ss) || hh > 23 ||
            mm > 59 || ss > 60)
            return false;
        fraction = (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
    }
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    if (date1904) {
        serial = static_cast<double>(days - DaysFromCivil(1904, 1, 1)) + fraction;
    } else {
        std::int64_t s = days - DaysFromCivil(1899, 12, 30);
        // The 1900 system counts a 29 February 1900 that never was.
        if (s < 61)
            s -= 1;
        serial = static_cast<double>(s) + fraction;
    }
    return true;
}

[[noreturn]] void CellError(const std::string& part, int col, int row, const std::string& what)
{
    throw EXLSReadError("The worksheet \"" + part + "\" is malformed: cell " + CellName(col, row) + " " +
                        what + ".");
}

TXLSCell ReadCell(const pugi::xml_node& c, const std::vector<std::wstring>& strings, bool date1904,
                  const std::string& part, int col, int row)
{
    TXLSCell cell;
    const std::string_view type = c.attribute("t").value();
    const pugi::xml_node v = Child(c, "v");
    const std::string_view value = v ? std::string_view(v.text().get()) : std::string_view();
    if (type == "inlineStr") {
        const pugi::xml_node is = Child(c, "is");
        cell.kind = TXLSCell::Text;
        cell.text = is ? StringItemText(is) : DecodeEscapes(Wide(value));
    } else if (!v || (type != "str" && Trimmed(value).empty())) {
        // A formula without cached value, or a cell that holds only a style.
    } else if (type == "s") {
        size_t index = 0;
        const std::string_view trimmed = Trimmed(value);
        const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), index);
        if (ec != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
            CellError(part, col, row, "has a bad shared string index");
        if (index >= strings.size())
            CellError(part, col, row, "refers to a shared string that does not exist");
        cell.kind = TXLSCell::Text;
        cell.text = strings[index];
    } else if (type == "str") {
        cell.kind = TXLSCell::Text;
        cell.text = DecodeEscapes(Wide(value));
    } else if (type == "b") {
        const std::string_view b = Trimmed(value);
        if (b != "0" && b != "1" && b != "true" && b != "false")
            CellError(part, col, row, "has a bad boolean");
        cell.kind = TXLSCell::Boolean;
        cell.number = (b == "1" || b == "true") ? 1.0 : 0.0;
    } else if (type == "e") {
        cell.kind = TXLSCell::Error;
        cell.text = Wide(Trimmed(value));
    } else if (type == "d") {
        cell.kind = TXLSCell::Number;
        if (!IsoDateToSerial(value, date1904, cell.number))
            CellError(part, col, row, "has a bad date");
    } else if (type.empty() || type == "n") {
        cell.kind = TXLSCell::Number;
        if (!ParseNumber(value, cell.number))
            CellError(part, col, row, "has a bad number");
    } else {
        CellError(part, col, row, "has an unknown type \"" + std::string(type) + "\"");
    }
    return cell;
}

void ReadSheetData(const pugi::xml_node& sheetData, const std::vector<std::wstring>& strings, bool date1904,
                   const std::string& part, TXLSWorksheet& sheet)
{
    int row = -1;
    for (pugi::xml_node rowNode : sheetData.children()) {
        if (LocalName(rowNode) != "row")
            continue;
        // Rows and cells without a reference follow the one before them.
        if (const pugi::xml_attribute r = rowNode.attribute("r")) {
            int number = 0;
            const std::string_view text = r.value();
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (ec != std::errc() || end != text.data() + text.size() || number < 1 || number > kMaxRows)
                throw EXLSReadError("The worksheet \"" + part + "\" is malformed: bad row number \"" +
                                    std::string(text) + "\".");
            row = number - 1;
        } else {
            ++row;
            if (row >= kMaxRows)
                throw EXLSReadError("The worksheet \"" + part + "\" is malformed: too many rows.");
        }
        int col = -1;
        for (pugi::xml_node c : rowNode.children()) {
            if (LocalName(c) != "c")
                continue;
            int cellRow = row;
            if (const pugi::xml_attribute r = c.attribute("r")) {
                if (!ParseCellRef(r.value(), col, cellRow))
                    throw EXLSReadError("The worksheet \"" + part + "\" is malformed: bad cell reference \"" +
                                        r.value() + "\".");
            } else {
                ++col;
                if (col >= kMaxColumns)
                    throw EXLSReadError("The worksheet \"" + part + "\" is malformed: too many cells in row " +
                                        std::to_string(row + 1) + ".");
            }
            sheet.SetCell(col, cellRow, ReadCell(c, strings, date1904, part, col, cellRow));
        }
    }
}

}  // namespace

void ReadFirstWorksheet(const std::string& bytes, TXLSWorksheet& sheet)
{
    sheet.Clear();
    const Package package(bytes);

    const std::vector<Relationship> packageRels = package.Relationships("");
    const Relationship* office = FindByKind(packageRels, "officeDocument");
    if (!office || office->external)
        throw EXLSReadError("The file is not an .xlsx workbook (no workbook part).");
    const std::string workbookPart = office->target;
    pugi::xml_document workbook;
    ParseXml(workbook, package.Read(workbookPart), workbookPart);
    const pugi::xml_node workbookRoot = workbook.document_element();
    if (LocalName(workbookRoot) != "workbook")
        throw EXLSReadError("The file is not an .xlsx workbook (its main part is no workbook).");

    const pugi::xml_node properties = Child(workbookRoot, "workbookPr");
    const std::string_view date1904Text = properties.attribute("date1904").value();
    const bool date1904 = date1904Text == "1" || date1904Text == "true";

    pugi::xml_node first;
    for (pugi::xml_node node : Child(workbookRoot, "sheets").children())
        if (LocalName(node) == "sheet") {
            first = node;
            break;
        }
    if (!first)
        throw EXLSReadError("The workbook holds no worksheet.");
    // The relationship id is in the relationships namespace, under whatever
    // prefix the writer chose ("r:id").
    std::string id;
    for (pugi::xml_attribute attribute : first.attributes())
        if (LocalName(attribute) == "id" && std::string_view(attribute.name()) != "id")
            id = attribute.value();

    const std::vector<Relationship> workbookRels = package.Relationships(workbookPart);
    const Relationship* sheetRel = FindById(workbookRels, id);
    if (!sheetRel || sheetRel->external)
        throw EXLSReadError("The workbook's first sheet has no worksheet part.");
    std::vector<std::wstring> strings;
    if (const Relationship* sst = FindByKind(workbookRels, "sharedStrings"); sst && !sst->external)
        strings = ReadSharedStrings(package, sst->target);

    const std::string sheetPart = sheetRel->target;
    pugi::xml_document doc;
    ParseXml(doc, package.Read(sheetPart), sheetPart);
    const pugi::xml_node root = doc.document_element();
    if (LocalName(root) != "worksheet")
        throw EXLSReadError("The workbook's first sheet is not a worksheet.");
    sheet.Name = Wide(first.attribute("name").value());
    ReadSheetData(Child(root, "sheetData"), strings, date1904, sheetPart, sheet);
}

}  // namespace xlsx
