/*
 * Writes a grid to a CSV file or an Excel workbook, chosen in a save dialog. Both paths ask the
 * grid for one cell at a time through getCellData, which fills a single shared record that must be
 * used before the next call. An owner's export event replaces the default content, while saving
 * and failure reporting stay here. Cells marked as spanning blank the next field in CSV and become
 * merged ranges in the workbook.
 */
#include "qd/grids/grid_export.h"

#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/utf8.h"
#include "platform/xls/xls_writer.h"
#include "qd/code_page.h"
#include "qd/file_utils.h"
#include "qd/grids/column_grid.h"
#include "qd/grids/replacing_file.h"
#include "qd/library_texts.h"
#include "qd/message_dialog.h"

#include <cwchar>
#include <stdexcept>

// The save dialog -----------------------------------------------------------------------

QD_save_dialog::QD_save_dialog(TComponent* owner) : TSaveDialog(owner)
{
    TOpenOptions options = Options();
    options << ofOverwritePrompt;
    SetOptions(options);
}

bool QD_save_dialog::Execute(HWND parent)
{
    SetCheckBoxCaption(qd_localized_text(Qd_Text::open_open_in_default_app));
    SetCheckBoxChecked(OpenInDefaultProgram);
    // Cancelling leaves OpenInDefaultProgram as it was; only a confirmed dialog stores the check
    // box.
    if (!TSaveDialog::Execute(parent))
        return false;
    OpenInDefaultProgram = CheckBoxChecked();
    return true;
}

namespace {

// Each byte becomes one wide character, with no code page conversion.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void report_write_failure(const std::wstring& cause)
{
    std::wstring message = qd_localized_text(Qd_Text::grid_cant_write_file);
    if (!cause.empty())
        message += L"\n" + cause;
    show_message_dialog(message, qd_localized_text(Qd_Text::warning_error), 0x2010);
}

bool fits_code_page(const std::wstring& text)
{
    // The conversion gives '?' for a character it cannot hold, so a '?' that was already in the
    // text must be let through first.
    for (wchar_t c : text)
        if (c != L'?' && wide_char_to_w1250(c) == '?')
            return false;
    return true;
}

// RGB of a platform colour (0x00BBGGRR).
std::uint32_t to_rgb(TColor color)
{
    // Swaps the red and blue bytes: 0x00FF8000 becomes 0x0080FF. ColorToRGB comes first because
    // system colours are indexes, not colour values.
    auto c = static_cast<std::uint32_t>(ColorToRGB(color));
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

// CSV ----------------------------------------------------------------------------------------

void QD_column_grid::exportCsvContent(TStringList* list)
{
    for (int row = 0; row < RowCount(); ++row) {
        std::wstring line;
        // The cell after a spanning one is covered by it, as in the workbook's
        // merged range: the spanning cell keeps its text, a covered one is
        // empty, so that a text shown once across cells is written once.
        bool covered = false;
        // Column 0 is left out here, unlike in the workbook. Each field ends with a semicolon, the
        // last one too.
        for (int col = 1; col < ColCount(); ++col) {
            TRect rect(0, 0, ColWidths(col), RowHeights(row));
            if (!getCellData(col, row, false, nullptr, rect))
                continue;
            line += grid_csv_field(covered ? std::wstring() : FCellData.text) + L";";
            // Taken from the cell's own flag even when it was itself covered, so a run of spanning
            // cells keeps only its first text: spanning A, spanning B and plain C give A and two
            // empty fields.
            covered = FCellData.has_state(gcsSpanning);
        }
        list->Add(line);
    }
}

bool QD_column_grid::ExportToCsv(const std::wstring& fileName)
{
    TStringList list;
    if (OnExportCsv)
        OnExportCsv(this, &list);
    else
        exportCsvContent(&list);
    // The lines go in the system's code page; texts it cannot hold make the
    // file UTF-8 with a byte-order mark instead, so that nothing is lost.
    bool ansi = true;
    // One encoding serves the whole file, so the check stops at the first line that does not fit.
    for (int i = 0; i < list.Count() && ansi; ++i)
        ansi = fits_code_page(list.Get(i));
    std::string bytes = ansi ? std::string() : std::string("\xEF\xBB\xBF");
    for (int i = 0; i < list.Count(); ++i) {
        const std::wstring line = list.Get(i);
        bytes += ansi ? wide_to_w1250(line) : win::ToUtf8(line);
        bytes += "\r\n";
    }
    try {
        write_replacing_file(fileName, bytes);
    } catch (const Exception& e) {
        report_write_failure(e.Message());
        return false;
    }
    return true;
}

// Workbook -----------------------------------------------------------------------------------

bool QD_column_grid::trySaveXls(xlsw::Document& xls, const std::wstring& fileName)
{
    // Both exception families are turned into a message and a false result, so callers only test
    // the return value.
    try {
        xls.Filename = fileName;
        xls.Write();
    } catch (const Exception& e) {
        report_write_failure(e.Message());
        return false;
    } catch (const std::exception& e) {
        report_write_failure(widen(e.what()));
        return false;
    }
    return true;
}

bool QD_column_grid::ExportToXls(const std::wstring& fileName)
{
    // Comes before the export because the exporter copies RowHeights into the sheet.
    checkAllRowsHeight();
    xlsw::Document xls;
    xls.Version = xlsw::Document::xvExcel2007;
    if (OnExportXls)
        OnExportXls(this, xls);
    else
        GridToXlsExporter(this, xls);
    return trySaveXls(xls, fileName);
}

void QD_column_grid::ExportGridToFile()
{
    if (!SaveDialog)
        return;
    SaveDialog->SetFilter(L"Arkusz kalkulacyjny Excel|*.xlsx|Pliki CSV|*.csv");
    SaveDialog->SetDefaultExt(L"xlsx");
    SaveDialog->SetFilterIndex(0);
    SaveDialog->SetFileName(getGridTitle());
    SaveDialog->SetInitialDir(FExportFolder);
    if (!SaveDialog->Execute())
        return;
    const std::wstring name = SaveDialog->FileName();
    // Filter indexes count from 1, so 2 is the CSV entry; other values give a workbook.
    const bool written = SaveDialog->FilterIndex() == 2 ? ExportToCsv(name) : ExportToXls(name);
    // A file that could not be written is not opened.
    if (written && SaveDialog->OpenInDefaultProgram)
        qd_shell_open(name.c_str(), nullptr);
}

GridToXlsExporter::GridToXlsExporter(QD_column_grid* grid, xlsw::Document& xls) : grid_(grid), xls_(xls)
{
    xlsw::Worksheet& sheet = xls_[0];
    // Row 0 decides which columns count. Refused columns take no sheet column, so if grid column 2
    // of 0 to 4 is refused, the rest fill sheet columns 0 to 3. The final column_count_ is needed
    // by write_cell, so this pass must come before the cells.
    for (int col = 0; col < grid_->ColCount(); ++col) {
        TRect rect(0, 0, grid_->ColWidths(col), grid_->RowCount() ? grid_->RowHeights(0) : 0);
        if (grid_->RowCount() == 0 || !grid_->getCellData(col, 0, false, nullptr, rect))
            continue;
        sheet.SetColumnWidthPixels(column_count_++, grid_->ColWidths(col));
    }
    // Counted apart from the grid row so that hidden rows leave no gap: if grid row 3 is hidden,
    // grid row 4 goes to sheet row 3.
    int sheetRow = 0;
    for (int row = 0; row < grid_->RowCount(); ++row) {
        if (grid_->getRowHidden(row))
            continue;
        sheet.SetRowHeightPixels(sheetRow, grid_->RowHeights(row));
        int sheetCol = 0;
        for (int col = 0; col < grid_->ColCount(); ++col) {
            TRect rect(0, 0, grid_->ColWidths(col), grid_->RowHeights(row));
            if (!grid_->getCellData(col, row, false, nullptr, rect))
                continue;
            // Reads the record that getCellData has just filled; another cell request in between
            // would replace it.
            write_cell(sheetCol++, sheetRow);
        }
        ++sheetRow;
    }
    // Merged last, because a range can still grow while later cells are written.
    for (const MergedCell& m : merged_)
        sheet.MergeCells(m.col1, m.row1, m.col2, m.row2);
}

void GridToXlsExporter::write_cell(int col, int row)
{
    GridCellData& cell = grid_->cellData();
    // The selection does not show in the workbook.
    cell.clear_state(gcsSelected | gcsFocused);
    // Must follow the clearing of the flags, since the colours are derived from the cell's state.
    cell.resolve_colors();
    xlsw::Worksheet& sheet = xls_[0];
    double number = 0.0;
    // Only right-aligned text is tried as a number, so a left-aligned code such as 007 keeps its
    // zeros.
    if ((cell.textFormat & DT_RIGHT) && grid_text_to_number(cell.text, number))
        sheet.SetFloat(col, row, number);
    else
        sheet.SetText(col, row, cell.text);
    xlsw::CellStyle style;
    // DT_LEFT and DT_TOP are zero and cannot be tested as bits, so left and top are what remains
    // when the other flags are absent.
    style.horizontal = (cell.textFormat & DT_RIGHT) ? xlsw::haRight
                       : (cell.textFormat & DT_CENTER) ? xlsw::haCenter
                                                        : xlsw::haLeft;
    style.vertical = (cell.textFormat & DT_BOTTOM)    ? xlsw::vaBottom
                     : (cell.textFormat & DT_VCENTER) ? xlsw::vaCenter
                                                      : xlsw::vaTop;
    style.wrap = (cell.textFormat & DT_WORDBREAK) != 0;
    // The font of the cell's text element, with the cell's own styles added.
    const TFont& font = *grid_->getQdFont(cell.textElem.fontIndex).font;
    style.font_name = font.Name();
    style.font_size = font.Size();
    style.font_charset = static_cast<std::uint8_t>(font.Charset());
    const TFontStyles font_style = font.Style();
    style.bold = font_style.Contains(fsBold) || cell.has_state(gcsBold);
    style.italic = font_style.Contains(fsItalic) || cell.has_state(gcsItalic);
    style.underline = font_style.Contains(fsUnderline);
    style.strike_out = font_style.Contains(fsStrikeOut) || cell.has_state(gcsStrikeOut);
    // The error colour takes precedence over the colour of the text element.
    style.font_color = to_rgb(cell.has_state(gcsError) ? grid_->Colors()->ErrorColor() : cell.textElem.textColor);
    style.fill = to_rgb(cell.textElem.backColor);
    const xlsw::CellBorder thin{xlsw::cbsThin, 0x000000};
    style.left = style.top = style.right = style.bottom = thin;
    sheet.SetStyle(col, row, style);
    // The last sheet column has no neighbour to merge with: with 4 columns, column 2 can join 3,
    // but column 3 starts no range.
    if (cell.has_state(gcsSpanning) && col < column_count_ - 1)
        merge_into(merged_, MergedCell{col, row, col + 1, row});
}

// Adds a range to the list, joining it to an overlapping one in the same rows or columns, since a
// sheet must not hold overlapping merges. In row 5, columns 1-2 followed by 2-3 become 1-3. The
// same columns in row 6 stay a separate range, because touching without a shared row is not
// overlap.
void GridToXlsExporter::merge_into(std::vector<MergedCell>& list, MergedCell r)
{
    for (MergedCell& m : list) {
        // Already covered by an existing range, so there is nothing to add.
        if (m.col1 <= r.col1 && m.col2 >= r.col2 && m.row1 <= r.row1 && m.row2 >= r.row2)
            return;
        const bool contained = r.col1 <= m.col1 && r.col2 >= m.col2 && r.row1 <= m.row1 && r.row2 >= m.row2;
        const bool sameRows = m.row1 == r.row1 && m.row2 == r.row2 &&
                              ((m.col1 >= r.col1 && m.col1 <= r.col2) || (m.col2 >= r.col1 && m.col2 <= r.col2));
        const bool sameCols = m.col1 == r.col1 && m.col2 == r.col2 &&
                              ((m.row1 >= r.row1 && m.row1 <= r.row2) || (m.row2 >= r.row1 && m.row2 <= r.row2));
        if (contained) {
            m = r;
            return;
        }
        if (sameRows || sameCols) {
            m = MergedCell{std::min(m.col1, r.col1), std::min(m.row1, r.row1), std::max(m.col2, r.col2),
                           std::max(m.row2, r.row2)};
            return;
        }
    }
    list.push_back(r);
}

namespace {

// A text that a spreadsheet program reads as a plain number: a sign, digits
// and at most one decimal separator with digits after it.
bool plain_number(const std::wstring& text)
{
    // Skips an optional sign. By these rules -12,5 is a number, while a lone +, 5. and 1.2.3 are
    // not.
    std::size_t at = text.size() > 0 && (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
    // Moves past a run of digits and tells whether there was at least one.
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
            ++at;
        return at > from;
    };
    if (!digits())
        return false;
    if (at < text.size() && (text[at] == L'.' || text[at] == L',')) {
        ++at;
        if (!digits())
            return false;
    }
    // Characters left over, such as a unit or a second separator, make it plain text.
    return at == text.size();
}

} // namespace

// Quotes one field, so semicolons and line breaks inside the text do not split it. An empty text
// gives two quotes, -5 stays as it is within quotes, and -A1 gets an apostrophe in front.
std::wstring grid_csv_field(const std::wstring& text)
{
    std::wstring field = L"\"";
    // A spreadsheet program runs a field that starts like a formula; the
    // apostrophe makes it show the text instead. Signed numbers stay numbers.
    const bool formula_like = !text.empty() && (text[0] == L'=' || text[0] == L'+' || text[0] == L'-' || text[0] == L'@');
    if (formula_like && !plain_number(text))
        field += L'\'';
    // A quote inside the text is doubled so that the field stays one field.
    for (wchar_t c : text) {
        field += c;
        if (c == L'"')
            field += L'"';
    }
    return field + L"\"";
}

// Reads a displayed number by the current locale and returns false for text with other characters,
// such as a currency sign, which the workbook then keeps as text.
bool grid_text_to_number(const std::wstring& text, double& value)
{
    const TFormatSettings& locale = FormatSettings;
    std::wstring kept;
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r' || c == 0xA0)
            continue;
        // Tested before the decimal mapping below: where the dot groups thousands and the comma is
        // decimal, 1.234,50 becomes 1234,50. In the other order the dot would turn into a second
        // decimal separator.
        if (c == locale.ThousandSeparator)
            continue;
        // With a space as thousand separator and a decimal comma, 1 234.50 is accepted as 1234,50
        // too.
        if (c == L'.' || c == L',')
            c = locale.DecimalSeparator;
        if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == locale.DecimalSeparator)
            kept += c;
        else
            return false;
    }
    // Text that is empty or only spaces and separators is not a number, so it does not become 0.
    if (kept.empty())
        return false;
    // The position of signs and the number of separators were not checked above; the conversion
    // decides on those.
    return TryStrToFloat(kept, value, locale);
}
