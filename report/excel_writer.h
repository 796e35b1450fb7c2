// The report workbook writer: the built report sheet of a definition as an
// .xlsx workbook with a header block, header rows, styled report rows in
// outline groups, hyperlinks of object links, and optionally one picture of
// model views above the report or on its own sheet.
#pragma once

#include "platform/xls/xls_writer.h"
#include "base/screenshots.h"
#include "report/exporter.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace exporter {

// Thrown when the progress callback asks to stop; Save answers false.
class StopExportException : public std::exception {
public:
    const char* what() const noexcept override { return "The export was stopped."; }
};

class Excel {
public:
    // Keeps the definition, which must outlive the writer.
    explicit Excel(Exporter& definition);
    ~Excel();
    Excel(const Excel&) = delete;
    Excel& operator=(const Excel&) = delete;

    // Progress of the save, asked after every 100 rows and once before the
    // file is completed; none until both are set.
    ProgressCallback callback = nullptr;
    void* callback_data = nullptr;

    // Writes the workbook; false when the callback stopped it (then no file
    // is written). Errors of the file or the workbook pass to the caller.
    bool Save(const std::wstring& file_name);

    // The document of the last save.
    xlsw::Document* Document() const { return document_.get(); }
    // The sheet row at which the report's header block starts.
    int StartRow() const { return start_row_; }

private:
    void TakeViewPictures();
    double PictureScale() const;
    void WriteReportSheet();
    void WriteHeaderBlock(int columns);
    void WriteHeaderRows(int columns);
    // The rows from `row` down in sheet order, from the current row on;
    // group_ends holds the last row of each enclosing outline group.
    void WriteRows(xls::Row* row, std::vector<std::int32_t>& group_ends);
    // The number of sheet rows of a row and the rows below it.
    static int SheetRowsOf(const xls::Row* row);
    // The cells of one row at the current row, then progress.
    void WriteRow(xls::Row* row);
    void WriteCell(int column, const xls::Cell& cell, std::uint32_t row_color);
    void ReportProgress();
    // The last step before the file is completed, so that a report too
    // small for a step of its rows can still be stopped.
    void ReportDone();
    // Tells the callback the percentage; throws StopExportException when it
    // answers to stop.
    void AskToGoOn(int percent);
    void PlaceViewsPicture();

    std::unique_ptr<xlsw::Document> document_;
    Exporter& definition_;
    xlsw::Worksheet* sheet_ = nullptr;
    std::int32_t current_row_ = 0;
    bool row_colors_ = false;
    std::int32_t last_report_row_ = 0;
    int last_percent_ = -1;
    PngImages view_pictures_;
    std::unique_ptr<TPngImage> views_picture_;
    int start_row_ = 0;
};

// The colour of text on a fill of that colour (0x00BBGGRR): black on light
// fills, white on dark ones.
std::uint32_t TextColorOn(std::uint32_t fill);

}  // namespace exporter
