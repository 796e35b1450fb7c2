/*
 * Writes a built report to an .xlsx workbook while walking its row tree once. Save drives the
 * steps: it takes the view pictures, starts the streamed write, writes header block, header rows
 * and report rows, then places the picture and completes the file. The steps share current_row_,
 * the sheet row being written, which each of them moves on for the next. Outline levels must be
 * known when a row is written, so the end of a group is counted before its children are visited.
 * The progress callback can stop the work at any report; the stop travels as an exception up to
 * Save, which abandons the document.
 */
#include "report/excel_writer.h"

#include "model/object_info.h"
#include "platform/vcl/sysutils.h"
#include "platform/xls/xls_picture.h"
#include "base/host_api.h"
#include "base/interface_helpers.h"

#include <algorithm>
#include <cmath>

namespace exporter {

namespace {

// Colours of the sheet are 0x00BBGGRR, the workbook's 0x00RRGGBB.
std::uint32_t ToRgb(std::uint32_t color)
{
    // The marker for no colour is tested before the swap, which would turn it into an ordinary
    // colour. Otherwise red and blue change places: 0x0000FF becomes 0xFF0000.
    if (color == xls::NotSet)
        return xlsw::NoColor;
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0x0000FF;          // 0x00BBGGRR
constexpr std::uint32_t HeaderFill = 0xE6E6E6;   // RGB
constexpr std::uint32_t HeaderBorder = 0x9C9C9C; // RGB
constexpr std::uint32_t CellBorder = 0xC0C0C0;   // RGB

std::wstring KeyText(const char* key)
{
    const wchar_t* text = get_text(objects::g_info.PluginId, key);
    return text ? text : L"";
}

bool Set(std::uint32_t color) { return color != xls::NotSet; }

}  // namespace

std::uint32_t TextColorOn(std::uint32_t fill)
{
    // Weighs the channels by how bright they look, on a scale from 0 to 1. Pure green gives 0.587
    // and gets black text, pure red gives 0.299 and gets white; exactly 0.5 gets white.
    const double red = fill & 0xFF, green = (fill >> 8) & 0xFF, blue = (fill >> 16) & 0xFF;
    return (0.299 * red + 0.587 * green + 0.114 * blue) / 255.0 > 0.5 ? Black : White;
}

// Whether the columns have colours is read once here; gradients changed later don't alter
// row_colors_ for this writer.
Excel::Excel(Exporter& definition) : definition_(definition), row_colors_(definition.Columns.HasColors()) {}

Excel::~Excel() = default;

bool Excel::Save(const std::wstring& file_name)
{
    document_ = std::make_unique<xlsw::Document>();
    document_->Version = xlsw::Document::xvExcel2007;
    document_->Filename = file_name;
    document_->Delete(0);
    // Clears what an earlier save left, so that one writer can save repeatedly; sheet_ would
    // otherwise still refer to the replaced document.
    sheet_ = nullptr;
    view_pictures_.clear();
    views_picture_.reset();
    start_row_ = 0;
    last_percent_ = -1;
    try {
        // The pictures come before the sheet because WriteReportSheet needs their height to know
        // how many rows to leave free above the report.
        if (definition_.AddView)
            TakeViewPictures();
        // The rows go to the file as they are written, each freed before the next.
        document_->BeginWrite();
        WriteReportSheet();
        if (definition_.AddView)
            PlaceViewsPicture();
        // Stays inside the try block, since the callback may still answer to stop at this last
        // report.
        ReportDone();
    } catch (const StopExportException&) {
        document_->Abandon();
        return false;
    } catch (...) {
        // Other errors abandon the document just as a stop does, but go on to the caller instead
        // of becoming false.
        document_->Abandon();
        throw;
    }
    document_->Write();
    return true;
}

// Views ------------------------------------------------------------------------

double Excel::PictureScale() const
{
    // Above the report the pictures share one row at a fixed scale. On a sheet of their own they
    // are larger, and shrink as their number grows.
    if (!definition_.ViewsOnSeparateSheet)
        return 0.4;
    switch (view_pictures_.size()) {
    case 1:
        return 1.0;
    case 2:
        return 0.7;
    default:
        return 0.5;
    }
}

void Excel::TakeViewPictures()
{
    const std::int32_t view = definition_.View;
    // Views 1 to 4 are passed on as the screenshot mode; any other value takes the current view.
    const std::int32_t mode = view >= 1 && view <= 4 ? view : ScreenShotCurrent;
    view_pictures_ = PngScreenShots(objects::g_info.PluginId, mode);
    if (view_pictures_.empty())
        return;
    const double s = PictureScale();
    const int w = view_pictures_.front()->Width();
    const int h = view_pictures_.front()->Height();
    const int m = static_cast<int>(view_pictures_.size());
    // The bitmap is sized from the first picture, taking the others to be equally large. Four
    // pictures of 1000 by 800 on their own sheet are scaled by 0.5 into two rows, giving 1000 by
    // 800; three above the report are scaled by 0.4 into one row of 1200 by 320.
    const bool two_rows = definition_.ViewsOnSeparateSheet && m > 2;
    const int width = two_rows ? static_cast<int>(w * s * 2) : static_cast<int>(w * s * m);
    const int height = two_rows ? static_cast<int>(h * s * 2) : static_cast<int>(h * s);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(width, height);
    int x = 0, y = 0;
    for (int i = 0; i < m; ++i) {
        TPngImage& picture = *view_pictures_[static_cast<std::size_t>(i)];
        const int pw = static_cast<int>(picture.Width() * s);
        const int ph = static_cast<int>(picture.Height() * s);
        bitmap.Canvas()->StretchDraw(TRect(x, y, x + pw, y + ph), &picture);
        // After the second picture the next one starts at the left edge of the lower row.
        if (two_rows && i == 1) {
            y += ph;
            x = 0;
        } else {
            x += pw;
        }
    }
    views_picture_ = std::make_unique<TPngImage>();
    views_picture_->Assign(bitmap);
}

void Excel::PlaceViewsPicture()
{
    xlsw::Worksheet* target = sheet_;
    // The separate sheet is added even when no picture was taken, and then holds only its name.
    if (definition_.ViewsOnSeparateSheet) {
        target = &document_->Add();
        target->Name = KeyText("text.Views");
    }
    if (views_picture_)
        target->InsertPng(0, 0, xlsw::PngData(*views_picture_), L"Image.png", 0, 0, 1.0);
}

// The report sheet ---------------------------------------------------------------

void Excel::WriteReportSheet()
{
    sheet_ = &document_->Add();
    // WriteRows puts a group's own row above its details, so the outline has to treat the upper
    // row as the summary.
    sheet_->SummaryRowsBelow = false;
    if (!definition_.Sheet.name.empty())
        sheet_->Name = definition_.Sheet.name;
    last_report_row_ = 0;
    current_row_ = 0;
    if (definition_.AddView && !definition_.ViewsOnSeparateSheet && !view_pictures_.empty()) {
        const double h = view_pictures_.front()->Height();
        // Free rows for the picture, rounded to the nearest: a height of 780 at scale 0.4 is 312
        // pixels, which over rows of 20 pixels is 15.6 and gives 16.
        current_row_ = static_cast<std::int32_t>(h * PictureScale() / sheet_->RowHeightPixels(0) + 0.5);
    }
    start_row_ = current_row_;
    const int columns = static_cast<int>(definition_.Columns.Count());
    WriteHeaderBlock(columns);
    WriteHeaderRows(columns);
    std::vector<std::int32_t> group_ends;
    WriteRows(&definition_.Sheet.root, group_ends);
}

void Excel::WriteHeaderBlock(int columns)
{
    // Writes one line of label and value, merges the value's cell across the report columns and
    // moves to the next row. The value is written at the row passed in, before current_row_
    // changes.
    auto line = [&](const char* label, auto write_value) {
        sheet_->SetText(0, current_row_, KeyText(label));
        write_value(current_row_);
        sheet_->MergeCells(1, current_row_, columns + 1, current_row_);
        ++current_row_;
    };
    line("text.Title", [&](int row) { sheet_->SetText(1, row, definition_.Name); });
    line("column.Date", [&](int row) {
        sheet_->SetDateTime(1, row, Now());
        // Takes the cell's present style and changes the alignment alone, so the rest of the style
        // is kept.
        xlsw::CellStyle left = sheet_->Style(1, row);
        left.horizontal = xlsw::haLeft;
        sheet_->SetStyle(1, row, left);
    });
    line("text.Author", [&](int row) { sheet_->SetText(1, row, CurrentUserName()); });
    for (const ProjectInfo* project = definition_.FirstProject(); project; project = definition_.NextProject()) {
        const std::wstring file_name = project->FileName;
        const std::wstring time_stamp = project->TimeStamp;
        line("text.FileName", [&](int row) { sheet_->SetText(1, row, file_name); });
        line("text.TimeStamp", [&](int row) { sheet_->SetText(1, row, time_stamp); });
    }
    ++current_row_;  // one empty row
}

void Excel::WriteHeaderRows(int columns)
{
    sheet_->SetColumnWidthPixels(0, definition_.NumberColumnWidth + 20);
    // Sheet column 0 holds the row number, so report column i is sheet column i + 1. A Width still
    // at 0, as MakeColumn leaves it, gives 20 pixels.
    for (int i = 0; i < columns; ++i)
        sheet_->SetColumnWidthPixels(i + 1, definition_.Columns[static_cast<std::size_t>(i)]->Width + 20);

    // One column with a unit is enough for the unit line; columns without one then get an empty
    // cell in it.
    bool units = false;
    for (const Column* column : definition_.Columns.Items)
        units = units || !column->Unit.Name.empty();

    enum Line { Title, Source, UnitLine };
    auto write = [&](Line line) {
        xlsw::CellStyle style;
        style.horizontal = xlsw::haCenter;
        style.vertical = xlsw::vaCenter;
        style.wrap = true;
        style.fill = HeaderFill;
        const xlsw::CellBorder thin{xlsw::cbsThin, HeaderBorder};
        style.left = style.right = thin;
        // The title line carries the top edge of the header, the lines below it a bottom edge.
        if (line == Title)
            style.top = thin;
        else
            style.bottom = thin;
        auto cell = [&](int col, const std::wstring& text) {
            sheet_->SetText(col, current_row_, text);
            sheet_->SetStyle(col, current_row_, style);
        };
        cell(0, line == Title ? KeyText("column.Number") : L"");
        for (int i = 0; i < columns; ++i) {
            const Column& column = *definition_.Columns[static_cast<std::size_t>(i)];
            cell(i + 1, line == Title ? column.SumTitle() : line == Source ? column.SourceText() : column.UnitText());
        }
        if (definition_.AddColumnCount)
            cell(columns + 1, line == Title ? KeyText("column.Count") : L"");
        ++current_row_;
    };
    write(Title);
    write(Source);
    if (units)
        write(UnitLine);
}

int Excel::SheetRowsOf(const xls::Row* row)
{
    int rows = 1;
    // Must descend under the same condition as WriteRows, or the group ends would not match the
    // rows written. A row with two plain children counts 3.
    if (!row->is_not_expandable())
        for (const xls::Row* child = row->FirstChild(); child; child = child->NextSibling())
            rows += SheetRowsOf(child);
    return rows;
}

void Excel::WriteRows(xls::Row* row, std::vector<std::int32_t>& group_ends)
{
    // Each row goes to the file complete, its outline level with it: one
    // level for each enclosing group whose range reaches the row.
    const std::int32_t own_row = current_row_;
    // Enclosing groups may have ended already: a closing row of a group lies behind its last
    // grouped row and gets no level from it.
    for (const std::int32_t last : group_ends)
        if (own_row <= last)
            sheet_->GroupRows(own_row, own_row);
    WriteRow(row);
    if (row->is_not_expandable())
        return;
    // The root makes no group, so the rows directly below it stay at the outermost level.
    const bool grouped = row != &definition_.Sheet.root;
    if (grouped) {
        // The group takes the rows below the row, and ends before the row's
        // own closing rows when it has them.
        std::int32_t last = own_row + SheetRowsOf(row) - 1;
        if (!definition_.SummaryOnTop && row->summary_row)
            --last;
        if (definition_.ExtraSpacing && row->spacing_row)
            --last;
        group_ends.push_back(last);
    }
    for (xls::Row* child = row->FirstChild(); child; child = child->NextSibling()) {
        // Moves on before each child and not after it, so that on return current_row_ is the last
        // row written and the next sibling follows without a gap.
        ++current_row_;
        WriteRows(child, group_ends);
    }
    if (grouped)
        group_ends.pop_back();
}

void Excel::WriteRow(xls::Row* row)
{
    // When the columns have gradients, the object's colour marks only the number cell, so that it
    // doesn't cover the values' own colouring.
    const std::uint32_t value_color = row_colors_ ? xls::NotSet : row->object_color;
    WriteCell(0, row->number, row->object_color);
    const int k = static_cast<int>(row->cells.size());
    for (int i = 0; i < k; ++i)
        WriteCell(i + 1, row->cells[static_cast<std::size_t>(i)], value_color);
    if (definition_.AddColumnCount)
        WriteCell(k + 1, row->count, value_color);
    ReportProgress();
}

void Excel::WriteCell(int column, const xls::Cell& cell, std::uint32_t row_color)
{
    const int row = current_row_;
    switch (cell.value.kind) {
    case xls::Value::Text:
        if (!cell.link.empty())
            sheet_->SetHyperlink(column, row, cell.link, cell.value.text);
        sheet_->SetText(column, row, cell.value.text);
        break;
    case xls::Value::Number:
        sheet_->SetFloat(column, row, cell.value.number);
        break;
    case xls::Value::Bool:
        sheet_->SetBoolean(column, row, cell.value.number != 0.0);
        break;
    default:
        // A cell without a value is still written, as it gets fill and borders below like the
        // others.
        sheet_->SetBlank(column, row);
        break;
    }

    // Later choices override earlier ones: white and black, then theme colours, then the user's
    // colours or else the row colour, and last the red font of a warning.
    std::uint32_t fill = White, font = Black;  // 0x00BBGGRR
    if (definition_.UseColors) {
        if (Set(cell.theme_fill_color))
            fill = cell.theme_fill_color;
        if (Set(cell.theme_font_color))
            font = cell.theme_font_color;
    }
    if (definition_.UseUserColors) {
        if (Set(cell.user_fill_color)) {
            fill = cell.user_fill_color;
            // Without a user font colour the font chosen so far stays, even on a user fill; only
            // the row colour picks a contrasting font.
            if (Set(cell.user_font_color))
                font = cell.user_font_color;
        } else if (Set(row_color)) {
            fill = row_color;
            font = TextColorOn(row_color);
        }
    }
    if (cell.warning)
        font = Red;
    // A black fill stays visibly black without reading as "no fill".
    if (fill == 0)
        fill = 1;

    xlsw::CellStyle style;
    style.fill = ToRgb(fill);
    style.font_color = ToRgb(font);
    style.bold = cell.bold;
    const xls::Border* sides[] = {&cell.borders.left, &cell.borders.top, &cell.borders.right, &cell.borders.bottom};
    xlsw::CellBorder* targets[] = {&style.left, &style.top, &style.right, &style.bottom};
    for (int i = 0; i < 4; ++i) {
        if (definition_.UseColors) {
            // Style 2 gives a medium line, any other a thin one. Style 0 still draws a thin line
            // in the default grey, so no cell side is left without a border.
            targets[i]->style = sides[i]->style == 2 ? xlsw::cbsMedium : xlsw::cbsThin;
            targets[i]->color = sides[i]->style != 0 ? ToRgb(sides[i]->color) : CellBorder;
        } else {
            *targets[i] = {xlsw::cbsThin, CellBorder};
        }
    }
    switch (cell.alignment) {
    case 1:
        style.horizontal = xlsw::haLeft;
        break;
    case 2:
        style.horizontal = xlsw::haCenter;
        break;
    case 3:
        style.horizontal = xlsw::haRight;
        break;
    default:
        break;
    }
    sheet_->SetStyle(column, row, style);
}

void Excel::ReportProgress()
{
    if (!callback)
        return;
    const int count = definition_.Sheet.RowCount();
    // The first test also keeps the division below from dividing by zero.
    if (count == 0 || current_row_ - last_report_row_ <= 100)
        return;
    // current_row_ includes the picture and header rows while count comes from the report sheet,
    // so the share can pass 100 and is capped. Row 150 of 600 gives 25.
    AskToGoOn(std::min(100, static_cast<int>(static_cast<long long>(current_row_) * 100 / count)));
    last_report_row_ = current_row_;
}

void Excel::ReportDone()
{
    // Skipped when the rows already reported 100, so the callback isn't asked twice for the same
    // end.
    if (callback && last_percent_ != 100)
        AskToGoOn(100);
}

void Excel::AskToGoOn(int percent)
{
    // Needs a callback that is set; both callers check this first. Throwing leaves the recursion
    // of WriteRows at once, without a stop flag at each level.
    last_percent_ = percent;
    if (!callback(callback_data, percent))
        throw StopExportException();
}

}  // namespace exporter
