// Reading worksheet 0 of an .xlsx package: the package relationships lead to
// the workbook part, its first <sheet> and the workbook relationships lead to
// the worksheet part and to the shared strings. The worksheet streams first,
// its cells kept compact; the shared strings stream next, and only those that
// cells use are kept, once each.
#include "platform/xls/xlsx_worksheet_reader.h"

#include "platform/xls/xls_read_write_ii5.h"
#include "platform/xls/xlsx_cell_values.h"
#include "platform/xls/xlsx_package.h"
#include "platform/xls/xlsx_text.h"
#include "platform/xls/xlsx_xml.h"
#include "platform/xls/xlsx_xml_stream.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace xlsx {

namespace {

// Raw text beyond this many bytes decodes to more than a cell can hold: no
// character takes more than seven bytes ("_xHHHH_").
constexpr std::size_t kMaxRawCellText = 7 * (kMaxCellText + 1);

// The depths of a worksheet's elements: worksheet, sheetData, row, c, then
// v or is, then t or r, then the t of a run.
enum SheetDepth { kSheetData = 2, kRow, kCell, kValue, kItemText, kRunText };

[[noreturn]] void TooLong(const std::string& part, int col, int row)
{
    throw EXLSReadError("Cell " + CellName(col, row) + " of the worksheet \"" + part + "\" holds more than " +
                        std::to_string(kMaxCellText) + " characters, more than a workbook cell can hold.");
}

[[noreturn]] void CellError(const std::string& part, int col, int row, const std::string& what)
{
    throw EXLSReadError("The worksheet \"" + part + "\" is malformed: cell " + CellName(col, row) + " " + what + ".");
}

// Appends a piece of a text unless the text is already too long to keep.
bool Collect(std::string& text, std::string_view piece)
{
    if (text.size() + piece.size() > kMaxRawCellText)
        return false;
    text.append(piece);
    return true;
}

// The cells of a worksheet part as it streams: in-order cells go straight
// to the store, cells that come back to an earlier place wait to be merged.
class SheetPartReader : public XmlEvents {
public:
    SheetPartReader(const std::string& part, bool date1904, CellStore& store)
        : part_(part), date1904_(date1904), store_(store)
    {
    }

    void StartElement(int depth, std::string_view name, const char* const* attributes) override
    {
        if (depth == 1) {
            if (name != "worksheet")
                throw EXLSReadError("The workbook's first sheet is not a worksheet.");
        } else if (depth == kSheetData) {
            inSheetData_ = name == "sheetData" && !sheetDataSeen_;
        } else if (depth == kRow && inSheetData_ && name == "row") {
            StartRow(attributes);
        } else if (depth == kCell && inRow_ && name == "c") {
            StartCell(attributes);
        } else if (depth == kValue && inCell_) {
            if (name == "v" && !vSeen_)
                vSeen_ = inV_ = true;
            else if (name == "is" && !isSeen_)
                isSeen_ = inIs_ = true;
        } else if (depth == kItemText && inIs_) {
            inT_ = name == "t";
            inRun_ = name == "r";
            runTextSeen_ = false;
        } else if (depth == kRunText && inRun_ && name == "t" && !runTextSeen_) {
            inT_ = runTextSeen_ = true;
        }
    }

    void EndElement(int depth) override
    {
        switch (depth) {
        case kRunText:
            inT_ = false;
            break;
        case kItemText:
            inT_ = inRun_ = false;
            break;
        case kValue:
            inV_ = inIs_ = false;
            break;
        case kCell:
            if (inCell_)
                FinishCell();
            break;
        case kRow:
            inRow_ = false;
            break;
        case kSheetData:
            if (inSheetData_)
                sheetDataSeen_ = true;
            inSheetData_ = false;
            break;
        default:
            break;
        }
    }

    void Text(int depth, std::string_view utf8) override
    {
        if (inV_ && depth == kValue) {
            if (!Collect(value_, utf8))
                TooLong(part_, col_, cellRow_);
        } else if (inT_ && (depth == kItemText || depth == kRunText)) {
            if (!Collect(itemText_, utf8))
                TooLong(part_, col_, cellRow_);
        }
    }

    std::string Place() const override
    {
        if (inCell_)
            return "cell " + CellName(col_, cellRow_);
        if (inRow_)
            return "row " + std::to_string(row_ + 1);
        return std::string();
    }

    // Brings the cells that came out of order into their places.
    void Finish()
    {
        if (!later_.empty())
            store_.Merge(std::move(later_));
    }

    // The UTF-16 units of the texts the sheet itself holds.
    std::size_t TextUnits() const { return textUnits_; }

private:
    void StartRow(const char* const* attributes)
    {
        inRow_ = true;
        if (++rows_ > static_cast<std::size_t>(kMaxRows))
            throw EXLSReadError("The worksheet \"" + part_ + "\" is malformed: too many rows.");
        // Rows and cells without a reference follow the one before them.
        if (const char* r = Attribute(attributes, "r")) {
            int number = 0;
            const std::string_view text = r;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (ec != std::errc() || end != text.data() + text.size() || number < 1 || number > kMaxRows)
                throw EXLSReadError("The worksheet \"" + part_ + "\" is malformed: bad row number \"" +
                                    std::string(text) + "\".");
            row_ = number - 1;
        } else {
            ++row_;
            if (row_ >= kMaxRows)
                throw EXLSReadError("The worksheet \"" + part_ + "\" is malformed: too many rows.");
        }
        col_ = -1;
    }

    void StartCell(const char* const* attributes)
    {
        if (++cells_ > kMaxSheetCells)
            throw EXLSReadError("The workbook part \"" + part_ + "\" is too large to read: it holds more than " +
                                std::to_string(kMaxSheetCells) + " cells.");
        cellRow_ = row_;
        if (const char* r = Attribute(attributes, "r")) {
            if (!ParseCellRef(r, col_, cellRow_))
                throw EXLSReadError("The worksheet \"" + part_ + "\" is malformed: bad cell reference \"" +
                                    std::string(r) + "\".");
        } else {
            ++col_;
            if (col_ >= kMaxColumns)
                throw EXLSReadError("The worksheet \"" + part_ + "\" is malformed: too many cells in row " +
                                    std::to_string(row_ + 1) + ".");
        }
        const char* type = Attribute(attributes, "t");
        type_ = type ? type : "";
        inCell_ = true;
        vSeen_ = isSeen_ = false;
        value_.clear();
        itemText_.clear();
    }

    std::uint32_t KeepText(std::string_view raw, bool escaped)
    {
        const std::string text = escaped ? DecodeEscapes(raw) : std::string(raw);
        const std::size_t units = Utf16Length(text);
        if (units > kMaxCellText)
            TooLong(part_, col_, cellRow_);
        textUnits_ += units;
        return store_.AddText(text);
    }

    void FinishCell()
    {
        inCell_ = inV_ = inIs_ = inT_ = inRun_ = false;
        CellSlot cell;
        cell.col = static_cast<std::uint16_t>(col_);
        const std::string_view value = value_;
        if (type_ == "inlineStr") {
            cell.kind = CellSlot::Text;
            cell.text = KeepText(isSeen_ ? std::string_view(itemText_) : value, true);
        } else if (!vSeen_ || (type_ != "str" && Trimmed(value).empty())) {
            // A formula without cached value, or a cell that holds only a style.
        } else if (type_ == "s") {
            std::size_t index = 0;
            const std::string_view trimmed = Trimmed(value);
            const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), index);
            if (ec != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
                CellError(part_, col_, cellRow_, "has a bad shared string index");
            if (index > std::numeric_limits<std::uint32_t>::max())
                CellError(part_, col_, cellRow_, "refers to a shared string that does not exist");
            cell.kind = CellSlot::SharedText;
            cell.text = static_cast<std::uint32_t>(index);
        } else if (type_ == "str") {
            cell.kind = CellSlot::Text;
            cell.text = KeepText(value, true);
        } else if (type_ == "b") {
            const std::string_view b = Trimmed(value);
            if (b != "0" && b != "1" && b != "true" && b != "false")
                CellError(part_, col_, cellRow_, "has a bad boolean");
            cell.kind = CellSlot::Boolean;
            cell.number = (b == "1" || b == "true") ? 1.0 : 0.0;
        } else if (type_ == "e") {
            cell.kind = CellSlot::Error;
            cell.text = KeepText(Trimmed(value), false);
        } else if (type_ == "d") {
            cell.kind = CellSlot::Number;
            if (!IsoDateToSerial(value, date1904_, cell.number))
                CellError(part_, col_, cellRow_, "has a bad date");
        } else if (type_.empty() || type_ == "n") {
            cell.kind = CellSlot::Number;
            if (!ParseNumber(value, cell.number))
                CellError(part_, col_, cellRow_, "has a bad number");
        } else {
            CellError(part_, col_, cellRow_, "has an unknown type \"" + type_ + "\"");
        }
        PutCell(cell);
    }

    // A blank cell in order has nothing to erase and is not kept.
    void PutCell(const CellSlot& cell)
    {
        const bool inOrder = later_.empty() && store_.After(col_, cellRow_);
        if (inOrder && cell.kind != CellSlot::Blank)
            store_.Append(cellRow_, cell);
        else if (!inOrder)
            later_.push_back(PlacedSlot{cellRow_, cell});
    }

    const std::string& part_;
    const bool date1904_;
    CellStore& store_;
    std::vector<PlacedSlot> later_;
    std::size_t rows_ = 0, cells_ = 0, textUnits_ = 0;
    int row_ = -1, col_ = -1, cellRow_ = 0;
    bool inSheetData_ = false, sheetDataSeen_ = false, inRow_ = false, inCell_ = false;
    bool vSeen_ = false, inV_ = false, isSeen_ = false, inIs_ = false, inT_ = false, inRun_ = false;
    bool runTextSeen_ = false;
    std::string type_, value_, itemText_;
};

// One shared string a cell uses, once read.
struct SharedText {
    std::uint32_t text = 0;   // index in the store
    std::size_t units = 0;    // UTF-16 units
    bool present = false;     // the part holds it
    bool tooLong = false;     // more than a cell can hold; not kept
};

// The shared-string part as it streams: the text of each <si> (its own <t>
// or the <t> of each rich-text run <r>, phonetic runs left out), kept only
// for the indices wanted.
class SharedStringsReader : public XmlEvents {
public:
    using UsedBy = std::function<std::string(std::uint32_t)>;

    SharedStringsReader(const std::vector<std::uint32_t>& wanted, CellStore& store, UsedBy usedBy)
        : wanted_(wanted), found_(wanted.size()), store_(store), usedBy_(std::move(usedBy))
    {
    }

    void StartElement(int depth, std::string_view name, const char* const*) override
    {
        if (depth == 2 && name == "si") {
            inItem_ = true;
            index_ = count_++;
            wantedNow_ = next_ < wanted_.size() && wanted_[next_] == index_;
            text_.clear();
            tooLong_ = false;
        } else if (depth == 3 && inItem_) {
            inT_ = wantedNow_ && name == "t";
            inRun_ = name == "r";
            runTextSeen_ = false;
        } else if (depth == 4 && inRun_ && name == "t" && !runTextSeen_) {
            inT_ = wantedNow_;
            runTextSeen_ = true;
        }
    }

    void EndElement(int depth) override
    {
        if (depth == 4 || depth == 3)
            inT_ = false;
        if (depth == 3)
            inRun_ = false;
        if (depth == 2 && inItem_) {
            inItem_ = false;
            if (wantedNow_)
                Keep();
        }
    }

    void Text(int depth, std::string_view utf8) override
    {
        if (inT_ && (depth == 3 || depth == 4) && !tooLong_)
            tooLong_ = !Collect(text_, utf8);
    }

    std::string Place() const override
    {
        if (!inItem_)
            return std::string();
        return "shared string " + std::to_string(index_) + usedBy_(index_);
    }

    // What was found for each index wanted, in their order.
    std::vector<SharedText> TakeFound() { return std::move(found_); }

private:
    void Keep()
    {
        SharedText& found = found_[next_++];
        found.present = true;
        if (tooLong_) {
            found.tooLong = true;
            return;
        }
        const std::string text = DecodeEscapes(text_);
        found.units = Utf16Length(text);
        found.tooLong = found.units > kMaxCellText;
        if (!found.tooLong)
            found.text = store_.AddText(text);
    }

    const std::vector<std::uint32_t>& wanted_;
    std::vector<SharedText> found_;
    CellStore& store_;
    UsedBy usedBy_;
    std::size_t next_ = 0;
    std::uint32_t index_ = 0, count_ = 0;
    bool inItem_ = false, wantedNow_ = false, inT_ = false, inRun_ = false, runTextSeen_ = false, tooLong_ = false;
    std::string text_;
};

// The shared-string indices the cells use, in order, each once.
std::vector<std::uint32_t> SharedIndices(const CellStore& store)
{
    std::vector<std::uint32_t> indices;
    for (const CellStore::Row& row : store.Rows())
        for (const CellSlot& cell : row.cells)
            if (cell.kind == CellSlot::SharedText)
                indices.push_back(cell.text);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

// ", used by cell B3" for the first cell that uses the shared string.
std::string FirstUser(const CellStore& store, std::uint32_t index)
{
    for (const CellStore::Row& row : store.Rows())
        for (const CellSlot& cell : row.cells)
            if (cell.kind == CellSlot::SharedText && cell.text == index)
                return ", used by cell " + CellName(cell.col, row.row);
    return std::string();
}

}  // namespace

void ReadWorksheetPart(PartStream& sheetPart, const std::string& sheetName, const SharedStringsOpener& openShared,
                       const std::string& sharedName, bool date1904, TXLSWorksheet& sheet)
{
    CellStore& store = sheet.Store();
    SheetPartReader cells(sheetName, date1904, store);
    std::uint64_t partBytes = StreamXml(sheetPart, sheetName, cells);
    cells.Finish();

    const std::vector<std::uint32_t> wanted = SharedIndices(store);
    std::vector<SharedText> found(wanted.size());
    if (!wanted.empty()) {
        if (const std::unique_ptr<PartStream> shared = openShared()) {
            SharedStringsReader strings(wanted, store, [&store](std::uint32_t index) { return FirstUser(store, index); });
            partBytes += StreamXml(*shared, sharedName, strings);
            found = strings.TakeFound();
        }
    }

    // Each cell takes its shared string; their texts together stay within
    // the budget, checked before any text is copied out of the sheet.
    const std::uint64_t budget = std::max<std::uint64_t>(kMinTextBudget, partBytes);
    std::uint64_t units = cells.TextUnits();
    for (CellStore::Row& row : store.Rows())
        for (CellSlot& cell : row.cells) {
            if (cell.kind != CellSlot::SharedText)
                continue;
            const auto at = std::lower_bound(wanted.begin(), wanted.end(), cell.text) - wanted.begin();
            const SharedText& text = found[static_cast<std::size_t>(at)];
            if (!text.present)
                CellError(sheetName, cell.col, row.row, "refers to a shared string that does not exist");
            if (text.tooLong)
                TooLong(sheetName, cell.col, row.row);
            units += text.units;
            if (units > budget)
                throw EXLSReadError("The worksheet \"" + sheetName + "\" holds too much text to read: counting each "
                                    "shared string in every cell that uses it, its texts come to more than " +
                                    std::to_string(budget) + " characters.");
            cell.kind = CellSlot::Text;
            cell.text = text.text;
        }
}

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
    std::string sharedPart;
    if (const Relationship* sst = FindByKind(workbookRels, "sharedStrings"); sst && !sst->external)
        sharedPart = sst->target;
    const auto openShared = [&]() -> std::unique_ptr<PartStream> {
        return sharedPart.empty() ? nullptr : package.Open(sharedPart);
    };

    const std::string sheetPart = sheetRel->target;
    const std::unique_ptr<PartStream> sheetStream = package.Open(sheetPart);
    ReadWorksheetPart(*sheetStream, sheetPart, openShared, sharedPart, date1904, sheet);
    sheet.Name = pugi::as_wide(first.attribute("name").value());
}

}  // namespace xlsx
