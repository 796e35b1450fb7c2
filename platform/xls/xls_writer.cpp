/*
 * Collects sheets of cells, styles, merges and pictures and turns them into an .xlsx file through
 * libxlsxwriter. Cells may come in any order until BeginWrite; from then on, touching a later row
 * hands the rows above it to the library, and those can no longer change. Cells name their style
 * by an id from the Document, whose Output object holds the state of a write under way. Write
 * hands over what is left, closes the workbook, reworks the temporary file for links, font
 * charsets and picture anchors, and then lets it replace the target.
 */
#include "platform/xls/xls_writer.h"

#include "platform/win/utf8.h"
#include "platform/xls/xlsx_anchors.h"
#include "platform/xls/xlsx_font_charset.h"
#include "platform/xls/xlsx_hyperlinks.h"
#include "platform/xls/xlsx_output.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace xlsw {

namespace {

// libxlsxwriter takes the colour 0 for "unset"; black has its own constant.
lxw_color_t Color(std::uint32_t rgb)
{
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb & 0xFFFFFF);
}

std::uint8_t Border(BorderStyle style)
{
    switch (style) {
    case cbsThin:
        return LXW_BORDER_THIN;
    case cbsMedium:
        return LXW_BORDER_MEDIUM;
    default:
        return LXW_BORDER_NONE;
    }
}

lxw_format* MakeFormat(lxw_workbook* workbook, const CellStyle& style)
{
    // The format belongs to the workbook and is freed with it, so nothing here releases it.
    lxw_format* format = workbook_add_format(workbook);
    if (!format)
        throw std::bad_alloc();
    switch (style.horizontal) {
    case haLeft:
        format_set_align(format, LXW_ALIGN_LEFT);
        break;
    case haCenter:
        format_set_align(format, LXW_ALIGN_CENTER);
        break;
    case haRight:
        format_set_align(format, LXW_ALIGN_RIGHT);
        break;
    default:
        break;
    }
    if (style.vertical != vaDefault) {
        // Indexed by the style's vertical value, so the entries must follow the order of that
        // enum.
        const std::uint8_t vertical[] = {0, LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_BOTTOM};
        format_set_align(format, vertical[style.vertical]);
    }
    if (style.wrap)
        format_set_text_wrap(format);
    if (style.fill != NoColor) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, Color(style.fill));
    }
    if (style.font_color != NoColor)
        format_set_font_color(format, Color(style.font_color));
    if (!style.font_name.empty() || style.font_charset) {
        // The charset is carried as a marker in the font name, so a style that sets a charset
        // without a font still needs a name.
        const std::string name = style.font_name.empty() ? "Calibri" : win::ToUtf8(style.font_name);
        const std::string marked = style.font_charset ? NameWithCharset(name, style.font_charset) : name;
        // The library cuts longer names; a cut marker would give a wrong set.
        format_set_font_name(format, (marked.size() < LXW_FORMAT_FIELD_LEN ? marked : name).c_str());
    }
    if (style.font_size > 0)
        format_set_font_size(format, style.font_size);
    if (style.font_charset)
        format_set_font_charset(format, style.font_charset);
    if (style.bold)
        format_set_bold(format);
    if (style.italic)
        format_set_italic(format);
    if (style.underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.strike_out)
        format_set_font_strikeout(format);
    if (style.number_format == nfDateTime)
        format_set_num_format(format, "yyyy-mm-dd hh:mm:ss");
    // Pairs a border with the two library setters of its side, so that one loop serves all four
    // sides.
    struct Side {
        const CellBorder& border;
        void (*style)(lxw_format*, uint8_t);
        void (*color)(lxw_format*, lxw_color_t);
    };
    const Side sides[] = {{style.left, format_set_left, format_set_left_color},
                          {style.top, format_set_top, format_set_top_color},
                          {style.right, format_set_right, format_set_right_color},
                          {style.bottom, format_set_bottom, format_set_bottom_color}};
    for (const Side& side : sides) {
        if (side.border.style == cbsNone)
            continue;
        side.style(format, Border(side.border.style));
        // Without a colour of its own the line keeps the library's default colour.
        if (side.border.color != NoColor)
            side.color(format, Color(side.border.color));
    }
    return format;
}

// The number of UTF-16 units of a character.
int Units(wchar_t c)
{
    // A character above 0xFFFF takes a surrogate pair in UTF-16: U+1F600 counts as 2, "A" as 1.
    return static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
}

// Folds A to Z and leaves other letters as they are, whatever the locale.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

// Frees a workbook that is not closed (closing frees it itself).
struct WorkbookGuard {
    // Null when there is nothing to free; Write sets it so just before it closes the workbook.
    lxw_workbook* workbook;
    ~WorkbookGuard()
    {
        if (workbook)
            lxw_workbook_free(workbook);
    }
};

}  // namespace

std::wstring ValidSheetName(const std::wstring& name, int number)
{
    std::wstring clean;
    for (wchar_t c : name) {
        if (c < 0x20)
            continue;
        // wcschr would also find the terminating zero of the list, but a zero character has been
        // skipped above.
        clean += std::wcschr(L"[]:*?/\\", c) ? L'_' : c;
    }
    auto trim = [](std::wstring& text) {
        while (!text.empty() && text.front() == L'\'')
            text.erase(text.begin());
        while (!text.empty() && text.back() == L'\'')
            text.pop_back();
    };
    trim(clean);
    std::wstring out;
    int units = 0;
    for (wchar_t c : clean) {
        // A character of two units is taken whole or not at all: after 30 units it would reach 32,
        // so the name ends at 30.
        if (units + Units(c) > 31)
            break;
        out += c;
        units += Units(c);
    }
    // The cut can leave an apostrophe at the new end, so the ends are trimmed once more.
    trim(out);
    if (out.empty())
        out = L"Sheet" + std::to_wstring(number);
    return out;
}

// Worksheet -------------------------------------------------------------------

void Worksheet::CheckHeld(int row) const
{
    // Rows before first_held_ are with the library, which in constant-memory mode cannot go back
    // to them.
    if (row < first_held_)
        throw EXLSWriteError(L"The row is already written.");
}

// Gives a row for changing, created if needed. During a write this also hands over the rows above
// it, so row references taken earlier must not be used afterwards. Callers check the upper limit
// first, because Held creates every row up to the index.
Worksheet::RowData& Worksheet::Row(int row)
{
    if (row < 0)
        throw EXLSWriteError(L"Row index out of range.");
    CheckHeld(row);
    // Rows go to the file in order: a later row completes those above it.
    if (document_->Writing() && row > first_held_)
        HandRowsBefore(row);
    // After a hand-over first_held_ equals row, so the row becomes the first one held.
    return Held(row);
}

// Creates the missing rows up to this one and, unlike Row, hands none over. The row must not lie
// before first_held_: the difference would be negative and turn into a huge index.
Worksheet::RowData& Worksheet::Held(int row)
{
    const auto index = static_cast<std::size_t>(row - first_held_);
    while (index >= rows_.size()) {
        // A handed row's buffers serve the next one.
        rows_.push_back(std::move(spare_));
        // A moved-from row is not sure to be empty; the fresh value makes the next one start from
        // the defaults.
        spare_ = RowData();
    }
    return rows_[index];
}

// Looks without creating or handing over anything. Null stands both for a row not reached yet and
// for one already handed over.
const Worksheet::RowData* Worksheet::FindRow(int row) const
{
    if (row < first_held_ || static_cast<std::size_t>(row - first_held_) >= rows_.size())
        return nullptr;
    return &rows_[static_cast<std::size_t>(row - first_held_)];
}

int Worksheet::RowCount() const
{
    // Rows already handed over count too: with first_held_ at 100 and five rows held, the count is
    // 105.
    return first_held_ + static_cast<int>(rows_.size());
}

// Gives a cell for changing, created if needed. The cells of a row stay sorted by column, which
// the binary searches here and in Find rely on. A negative row is refused by Row.
Worksheet::CellData& Worksheet::At(int col, int row)
{
    if (col < 0 || col >= LXW_COL_MAX || row >= static_cast<int>(LXW_ROW_MAX))
        throw EXLSWriteError(L"Cell index out of range.");
    std::vector<CellData>& cells = Row(row).cells;
    // Cells mostly come in column order: appending is the common case.
    if (cells.empty() || cells.back().col < col) {
        cells.push_back(CellData{col});
        return cells.back();
    }
    auto at = std::lower_bound(cells.begin(), cells.end(), col, [](const CellData& c, int column) { return c.col < column; });
    // Inserting in the middle keeps the order but moves the cells behind it, so a reference from
    // an earlier At call on this row may no longer hold.
    if (at == cells.end() || at->col != col)
        at = cells.insert(at, CellData{col});
    return *at;
}

const Worksheet::CellData* Worksheet::Find(int col, int row) const
{
    const RowData* data = FindRow(row);
    if (!data)
        return nullptr;
    const std::vector<CellData>& cells = data->cells;
    auto at = std::lower_bound(cells.begin(), cells.end(), col, [](const CellData& c, int column) { return c.col < column; });
    return at != cells.end() && at->col == col ? &*at : nullptr;
}

// Leaves the style and the text slot alone. The slot is ignored while the kind is not Text, and a
// later SetText uses it again.
void Worksheet::SetValue(int col, int row, Kind kind, double number)
{
    CellData& cell = At(col, row);
    cell.kind = kind;
    cell.number = number;
}

void Worksheet::SetText(int col, int row, const std::wstring& text)
{
    CellData& cell = At(col, row);
    cell.kind = Text;
    cell.number = 0.0;
    // Taken after At, which may have handed rows over and so moved first_held_.
    std::vector<std::string>& texts = rows_[static_cast<std::size_t>(row - first_held_)].texts;
    // A cell's first text gets a new slot at the end of the row's texts; later ones overwrite that
    // slot, so the indexes of other cells stay right.
    if (cell.text == None) {
        cell.text = static_cast<std::uint32_t>(texts.size());
        texts.push_back(win::ToUtf8(text));
    } else {
        texts[cell.text] = win::ToUtf8(text);
    }
}

void Worksheet::SetFloat(int col, int row, double value)
{
    // A cell cannot store NaN or infinity; as a blank it still shows its style.
    if (std::isfinite(value))
        SetValue(col, row, Number, value);
    else
        SetValue(col, row, Blank, 0.0);
}

void Worksheet::SetBoolean(int col, int row, bool value)
{
    SetValue(col, row, Boolean, value ? 1.0 : 0.0);
}

void Worksheet::SetDateTime(int col, int row, double serial)
{
    SetValue(col, row, std::isfinite(serial) ? DateTime : Blank, serial);
    // The present style is read back and only its number format changed, so colours and borders
    // set earlier remain. This happens for a serial that is not finite as well: the cell is then a
    // blank with the date format.
    CellStyle style = Style(col, row);
    style.number_format = nfDateTime;
    At(col, row).style = document_->StyleId(style);
}

void Worksheet::SetBlank(int col, int row)
{
    SetValue(col, row, Blank, 0.0);
}

namespace {

// The workbook library splits an address at "#" into a target and a
// location, and leaves "%xx" as it finds it: both signs are escaped first,
// so the whole address is the link's target.
std::string LinkTarget(const std::wstring& address)
{
    // Each sign is replaced while copying from the source, so the "%" of an escape is not escaped
    // again: "a#b%20" becomes "a%23b%2520". Going byte by byte is enough, since neither sign
    // occurs inside a longer UTF-8 sequence.
    std::string target;
    for (char c : win::ToUtf8(address)) {
        if (c == '%')
            target += "%25";
        else if (c == '#')
            target += "%23";
        else
            target += c;
    }
    return target;
}

} // namespace

void Worksheet::SetHyperlink(int col, int row, const std::wstring& address, const std::wstring& text)
{
    // Makes the cell a Text cell, the one kind for which HandCell records a link.
    SetText(col, row, text);
    CellData& cell = At(col, row);
    std::vector<std::string>& links = rows_[static_cast<std::size_t>(row - first_held_)].links;
    if (cell.link == None) {
        cell.link = static_cast<std::uint32_t>(links.size());
        links.push_back(LinkTarget(address));
    } else {
        links[cell.link] = LinkTarget(address);
    }
    CellStyle style = document_->StyleOf(cell.style);
    style.underline = true;
    cell.style = document_->StyleId(style);
}

// Replaces the whole style but puts back what the content needs, the underline of a link and the
// format of a date, so a style set after the value does not take them away.
void Worksheet::SetStyle(int col, int row, const CellStyle& style)
{
    CellData& cell = At(col, row);
    CellStyle next = style;
    if (cell.link != None)
        next.underline = true;
    if (cell.kind == DateTime)
        next.number_format = nfDateTime;
    cell.style = document_->StyleId(next);
}

// A cell not set yet gives the default style, and so does one whose row is already handed over.
CellStyle Worksheet::Style(int col, int row) const
{
    const CellData* cell = Find(col, row);
    return cell ? document_->StyleOf(cell->style) : CellStyle();
}

// The corners may come in any order. A range of a single cell is no merge and is dropped.
void Worksheet::MergeCells(int col1, int row1, int col2, int row2)
{
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 == col2 && row1 == row2)
        return;
    // Testing the top row is enough, as the others lie below it. The merge then waits in merges_
    // for the next hand-over.
    CheckHeld(row1);
    merges_.push_back({col1, row1, col2, row2});
}

void Worksheet::SetColumnWidthPixels(int col, int pixels)
{
    column_widths_[col] = std::max(0, pixels);
}

void Worksheet::SetRowHeightPixels(int row, int pixels)
{
    if (row < 0 || row >= static_cast<int>(LXW_ROW_MAX))
        throw EXLSWriteError(L"Row index out of range.");
    // Goes through Row, so during a write setting a height hands over the rows above just as
    // setting a cell does.
    Row(row).height = std::max(0, pixels);
}

int Worksheet::RowHeightPixels(int row) const
{
    const RowData* data = FindRow(row);
    // A negative height means none was set; 0 is a real height and is returned as such.
    return data && data->height >= 0 ? data->height : LXW_DEF_ROW_HEIGHT_PIXELS;  // 15 points at 96 DPI
}

// Raises the level of each row in the range by one, so groups nest: grouping rows 0 to 9 and then
// 3 to 5 puts rows 3 to 5 at level 2. A reversed range counts as empty and is not swapped.
void Worksheet::GroupRows(int row1, int row2)
{
    if (row1 > row2)
        return;
    if (row1 < 0)
        throw EXLSWriteError(L"Row index out of range.");
    if (row2 >= static_cast<int>(LXW_ROW_MAX))
        throw EXLSWriteError(L"Row index out of range.");
    CheckHeld(row1);
    // The rows stay held: grouping hands none to the file.
    Held(row2);
    // The limit is tested on all rows before any level is raised, so a refused group changes no
    // level.
    for (int r = row1; r <= row2; ++r)
        if (Held(r).level >= MaxOutlineLevel)
            throw EXLSWriteError(L"Row grouping level more than 7.");
    for (int r = row1; r <= row2; ++r)
        ++Held(r).level;
}

int Worksheet::OutlineLevel(int row) const
{
    const RowData* data = FindRow(row);
    return data ? data->level : 0;
}

// Pictures are not tied to the held rows: they wait until HandRest, so one may be placed on a row
// already handed over.
void Worksheet::InsertPng(int col, int row, std::string png, const std::wstring& name, int x_offset, int y_offset, double scale)
{
    pictures_.push_back({col, row, std::move(png), win::ToUtf8(name), x_offset, y_offset, scale});
}

// The library gets a linked cell as plain text. The link itself is noted in file_links_, from
// which Write adds it to the finished file.
void Worksheet::HandCell(lxw_worksheet* worksheet, std::uint32_t row, const RowData& data, const CellData& cell, lxw_format* f)
{
    const auto col = static_cast<lxw_col_t>(cell.col);
    switch (cell.kind) {
    case Text: {
        const std::string& text = data.texts[cell.text];
        // Past the links a sheet may hold, and for a target too long for a
        // link, the cell stays plain text.
        if (cell.link != None && file_links_.Count() < LXW_MAX_NUMBER_URLS)
            file_links_.Add(row, col, data.links[cell.link]);
        worksheet_write_string(worksheet, row, col, text.c_str(), f);
        break;
    }
    case Number:
    case DateTime:
        worksheet_write_number(worksheet, row, col, cell.number, f);
        break;
    case Boolean:
        worksheet_write_boolean(worksheet, row, col, cell.number != 0.0, f);
        break;
    case Blank:
        // A blank without a format has nothing to store, so the file gets no cell for it.
        if (f)
            worksheet_write_blank(worksheet, row, col, f);
        break;
    }
}

void Worksheet::HandRow(lxw_worksheet* worksheet, int row, RowData& data)
{
    const auto sheet_row = static_cast<lxw_row_t>(row);
    // A row with neither a level nor a height of its own keeps the library's defaults and needs no
    // call.
    if (data.level > 0 || data.height >= 0) {
        // Height and level go in one call: a later row call drops the level.
        lxw_row_col_options options{};
        options.level = data.level;
        // RowHeightPixels looks the row up again, so it must still be held at this point; a row
        // with just a level gets the default height.
        worksheet_set_row_pixels_opt(worksheet, sheet_row, static_cast<std::uint32_t>(RowHeightPixels(row)), nullptr, &options);
    }
    for (const CellData& cell : data.cells)
        HandCell(worksheet, sheet_row, data, cell, document_->Format(cell.style));
}

void Worksheet::HandRowsBefore(int end)
{
    // The first hand-over of a sheet creates its sheet in the file, along with those of the sheets
    // before it.
    lxw_worksheet* worksheet = document_->FileSheet(*this);
    // Merges go first: the library takes none that ends above its current row.
    for (const Merge& m : merges_)
        worksheet_merge_range(worksheet, static_cast<lxw_row_t>(m.row1), static_cast<lxw_col_t>(m.col1),
                              static_cast<lxw_row_t>(m.row2), static_cast<lxw_col_t>(m.col2), "", nullptr);
    merges_.clear();
    // The library holds the rows now.
    const std::size_t handed = std::min(rows_.size(), static_cast<std::size_t>(end - first_held_));
    for (std::size_t i = 0; i < handed; ++i) {
        RowData& row = rows_[i];
        HandRow(worksheet, first_held_ + static_cast<int>(i), row);
        // Keeps the row with the largest cell buffer as the spare, which saves allocations when
        // rows come one after another.
        if (spare_.cells.capacity() < row.cells.capacity()) {
            // Clearing keeps the allocated memory; the level and height must be reset by hand, or
            // the next row would inherit them.
            row.cells.clear();
            row.texts.clear();
            row.links.clear();
            row.level = 0;
            row.height = -1;
            spare_ = std::move(row);
        }
        // Frees the row's memory as soon as the library has its contents, so a large block of held
        // rows shrinks while it is handed over.
        row = RowData();
    }
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(handed));
    // Set to end and not to the last row handed over: with rows 0 to 4 held and end at 10, five
    // rows go out and holding starts at 10. The untouched rows 5 to 9 are closed as well.
    first_held_ = end;
}

// Finishes one sheet. It also runs for a sheet without cells, which thereby still gets its place
// in the file.
void Worksheet::HandRest()
{
    lxw_worksheet* worksheet = document_->FileSheet(*this);
    // The second flag puts the summary rows above their groups; the other three repeat the
    // library's defaults.
    if (!SummaryRowsBelow)
        worksheet_outline_settings(worksheet, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    for (const auto& [col, pixels] : column_widths_)
        worksheet_set_column_pixels(worksheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), static_cast<std::uint32_t>(pixels), nullptr);
    // With the row count as the end no row stays held. Merges still waiting go out too, even when
    // there are no rows.
    HandRowsBefore(RowCount());
    for (const Picture& picture : pictures_) {
        lxw_image_options options{};
        options.x_offset = picture.x_offset;
        options.y_offset = picture.y_offset;
        options.x_scale = picture.scale;
        options.y_scale = picture.scale;
        // The library's field is a non-const pointer; the cast only meets its type.
        options.description = const_cast<char*>(picture.name.c_str());
        const lxw_error error = worksheet_insert_image_buffer_opt(
            worksheet, static_cast<lxw_row_t>(picture.row), static_cast<lxw_col_t>(picture.col),
            reinterpret_cast<const unsigned char*>(picture.png.data()), picture.png.size(), &options);
        if (error != LXW_NO_ERROR)
            throw EFileStreamError(L"Cannot insert the picture: " + win::FromUtf8(lxw_strerror(error)));
    }
}

// Document --------------------------------------------------------------------

// A write under way: the temporary file, the library's workbook and what it
// has been handed.
struct Document::Output {
    explicit Output(const std::wstring& filename) : file(filename) {}

    // Made first and undone last: the whole write runs with it.
    FileSizeSignalBlock signal_block;
    // Declared before the workbook and so destroyed after it: the library lets go of its files
    // before the temporary file is dealt with.
    ReplacementFile file;
    WorkbookGuard workbook{nullptr};
    std::vector<lxw_format*> formats;  // by style id, made on first use
    std::vector<std::wstring> taken;   // the sheet names in use, lower case
    std::size_t sheets_made = 0;       // the first sheets have file sheets
};

Document::Document()
{
    // Style 0 is the default style, the one new cells have, and Format relies on that id. The list
    // and the map must agree from the start.
    styles_.push_back(CellStyle());
    style_ids_.emplace(CellStyle(), 0);
    Add();
}

Document::~Document() = default;

Worksheet& Document::operator[](int index)
{
    if (index < 0 || index >= Count())
        throw EXLSWriteError(L"Worksheet index out of range.");
    return *sheets_[static_cast<std::size_t>(index)];
}

// Also possible during a write: the sheet gets its place in the file when FileSheet first reaches
// it.
Worksheet& Document::Add()
{
    sheets_.push_back(std::unique_ptr<Worksheet>(new Worksheet(*this)));
    return *sheets_.back();
}

void Document::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EXLSWriteError(L"Worksheet index out of range.");
    // File sheets are made in order, so those that may still be deleted all lie behind the first
    // sheets_made ones, and erasing one does not upset that count.
    if (sheets_[static_cast<std::size_t>(index)]->file_sheet_)
        throw EXLSWriteError(L"The worksheet is already written.");
    sheets_.erase(sheets_.begin() + index);
}

// Equal styles share one id, which is the style's index in styles_. The list only grows, so an id
// stays valid as long as the document.
std::uint32_t Document::StyleId(const CellStyle& style)
{
    auto found = style_ids_.find(style);
    if (found != style_ids_.end())
        return found->second;
    const auto id = static_cast<std::uint32_t>(styles_.size());
    styles_.push_back(style);
    style_ids_.emplace(style, id);
    return id;
}

// Needs a write under way. The formats belong to that write's workbook, so each write makes its
// own.
lxw_format* Document::Format(std::uint32_t id)
{
    // The default style needs no format; the library takes null for its own default.
    if (id == 0)
        return nullptr;
    std::vector<lxw_format*>& formats = output_->formats;
    // Ids can be asked for in any order: if 5 comes first, the list gets six entries and only the
    // last is filled.
    if (formats.size() <= id)
        formats.resize(id + 1, nullptr);
    if (!formats[id])
        formats[id] = MakeFormat(output_->workbook.workbook, styles_[id]);
    return formats[id];
}

// Creates the file sheets up to and including this one. A first row handed over from the third
// sheet thus creates the first two as well and fixes their names; changing Name afterwards has no
// effect on the file. Needs a write under way.
lxw_worksheet* Document::FileSheet(Worksheet& sheet)
{
    if (sheet.file_sheet_)
        return sheet.file_sheet_;
    // The file keeps the order of the sheets: those before this one come first.
    Output& output = *output_;
    while (output.sheets_made < sheets_.size()) {
        Worksheet& next = *sheets_[output.sheets_made++];
        // The count was raised just above, so the number starts at 1 and the first unnamed sheet
        // becomes "Sheet1".
        const int number = static_cast<int>(output.sheets_made);
        std::wstring name = ValidSheetName(next.Name, number);
        // Names are unique regardless of case.
        for (int n = 2; std::find(output.taken.begin(), output.taken.end(), Lower(name)) != output.taken.end(); ++n) {
            const std::wstring suffix = L" (" + std::to_wstring(n) + L")";
            // The name is cut to make room for the suffix: " (2)" takes 4 characters and leaves
            // 27. Each round starts again from Name, so a third "Data" becomes "Data (3)" and not
            // "Data (2) (3)".
            name = ValidSheetName(next.Name, number).substr(0, 31 - suffix.size()) + suffix;
        }
        output.taken.push_back(Lower(name));
        next.file_sheet_ = workbook_add_worksheet(output.workbook.workbook, win::ToUtf8(name).c_str());
        if (!next.file_sheet_)
            throw EFileStreamError(L"Cannot add the worksheet \"" + name + L"\".");
        next.file_links_ = SheetLinks();
        // Stops at the sheet asked for; the ones behind it can still be renamed or deleted.
        if (&next == &sheet)
            return next.file_sheet_;
    }
    throw EXLSWriteError(L"Worksheet index out of range.");
}

// Calling this before filling the sheets lets rows go out as they come; otherwise Write calls it
// and everything is held until then. A second call does nothing.
void Document::BeginWrite()
{
    if (output_)
        return;
    auto output = std::make_unique<Output>(Filename);
    // The library's scratch files go beside the target, on the same disk.
    const std::string& temporary = output->file.TemporaryPath();
    const std::string folder = temporary.substr(0, temporary.rfind('/'));
    lxw_workbook_options options{};
    // One row at a time in memory: the rows come in order.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.c_str());
    // Cleared so that an old error is not reported. If it is still 0 after the failure, the
    // message speaks of missing memory.
    errno = 0;
    output->workbook.workbook = workbook_new_opt(output->file.Path().c_str(), &options);
    if (!output->workbook.workbook)
        throw EFCreateError(L"Cannot create file \"" + Filename + L"\": " + ErrorText(errno ? errno : ENOMEM) + L".");
    // Set only once the workbook exists, so after a failure the document does not count as writing
    // and the local Output cleans up after itself.
    output_ = std::move(output);
}

// Ends a write, finished or not. The sheets' pointers must be cleared because the library's sheets
// are gone with the workbook. Rows already handed over do not come back.
void Document::Abandon()
{
    output_.reset();
    for (const auto& sheet : sheets_) {
        sheet->file_sheet_ = nullptr;
        sheet->file_links_ = SheetLinks();
    }
}

void Document::Write()
{
    // Comes before the guard below: if it throws, no output was set up and there is nothing to
    // abandon.
    BeginWrite();
    // Whatever happens, the write ends here: the temporary file goes unless it
    // replaced the target.
    struct End {
        Document& document;
        ~End() { document.Abandon(); }
    } end{*this};
    // Going in list order lets FileSheet create the remaining sheets one by one, so every sheet
    // has its file sheet before the workbook is closed.
    for (const auto& sheet : sheets_)
        sheet->HandRest();
    Output& output = *output_;
    lxw_workbook* workbook = output.workbook.workbook;
    output.workbook.workbook = nullptr;  // closing frees it, whatever the outcome
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    // Saved at once, since later calls may change errno; both the message below and Replace use
    // it.
    const int cause = errno;
    if (error != LXW_NO_ERROR) {
        // The library's own text guesses ("Usually a permissions error."); the
        // system's error number says what happened.
        const std::wstring reason = cause ? ErrorText(cause) : win::FromUtf8(lxw_strerror(error));
        throw EFileStreamError(L"Cannot write file \"" + Filename + L"\": " + reason + L".");
    }
    std::vector<NumberedSheetLinks> links;
    // Sheets are numbered from 1 here. The pointers stay good through this function, because the
    // links are reset only when the guard runs at its end.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (!sheets_[i]->file_links_.Empty())
            links.push_back({static_cast<int>(i + 1), &sheets_[i]->file_links_});
    if (!links.empty()) {
        // This pass and the two below work by path on the closed file, which is why they cannot
        // run earlier. Each runs only where the document needs it and is followed by Retake.
        WriteHyperlinks(output.file.TemporaryPath(), links);
        output.file.Retake();
    }
    // Looks at every style ever given an id, so a charset triggers the pass even when no cell uses
    // that style any more.
    if (std::any_of(styles_.begin(), styles_.end(), [](const CellStyle& s) { return s.font_charset != 0; }))
    {
        WriteFontCharsets(output.file.TemporaryPath());
        output.file.Retake();
    }
    if (std::any_of(sheets_.begin(), sheets_.end(), [](const auto& sheet) { return !sheet->pictures_.empty(); })) {
        AnchorPicturesByExtent(output.file.TemporaryPath());
        output.file.Retake();
    }
    // Comes last, so the target is replaced by a file on which all passes are done.
    output.file.Replace(cause);
}

}  // namespace xlsw
