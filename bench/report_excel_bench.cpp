// Writing the report of 40,000 and of 100,000 objects as a workbook through
// the report writer, against writing the same cells with bare libxlsxwriter
// calls in the same run; prints the ratio of the two times and of the two
// peak memories for each size.
#include <malloc.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/generated_report.h"
#include "platform/win/utf8.h"
#include "report/excel_writer.h"

namespace {

teskar::Host* g_host = nullptr;
exporter::Exporter* g_report = nullptr;

std::string OutputPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".xlsx")).string();
}

void WriteWithReportWriter()
{
    const std::string path = OutputPath("report_excel_bench");
    exporter::Excel writer(*g_report);
    writer.Save(win::FromUtf8(path));
    std::filesystem::remove(path);
}

lxw_color_t Rgb(std::uint32_t bbggrr)
{
    if (bbggrr == xls::NotSet)
        return LXW_COLOR_WHITE;
    const lxw_color_t rgb = ((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF);
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// The same cells, styles and outline written straight into libxlsxwriter.
class BareWriter {
public:
    explicit BareWriter(const std::string& path) : book_(workbook_new(path.c_str())), sheet_(workbook_add_worksheet(book_, nullptr))
    {
        worksheet_outline_settings(sheet_, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    }

    void Write(exporter::Exporter& report)
    {
        const int n = static_cast<int>(report.Columns.Count());
        const char* labels[] = {"Title", "Date", "Author", "File name", "Time stamp"};
        for (const char* label : labels) {
            worksheet_write_string(sheet_, row_, 0, label, nullptr);
            worksheet_merge_range(sheet_, row_, 1, row_, static_cast<lxw_col_t>(n + 1), "value", nullptr);
            ++row_;
        }
        ++row_;
        lxw_format* header = workbook_add_format(book_);
        format_set_align(header, LXW_ALIGN_CENTER);
        format_set_bg_color(header, 0xE6E6E6);
        format_set_border(header, LXW_BORDER_THIN);
        for (int line = 0; line < 2; ++line, ++row_)
            for (int col = 0; col <= n + 1; ++col)
                worksheet_write_string(sheet_, row_, static_cast<lxw_col_t>(col), "header", header);
        WriteRow(&report.Sheet.root);
    }

    void Close() { workbook_close(book_); }

private:
    lxw_format* Format(const xls::Cell& cell)
    {
        const auto key = std::make_tuple(cell.theme_fill_color, cell.theme_font_color, cell.bold, cell.borders.top.style,
                                         cell.borders.top.color, cell.borders.left.color);
        auto found = formats_.find(key);
        if (found != formats_.end())
            return found->second;
        lxw_format* format = workbook_add_format(book_);
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, Rgb(cell.theme_fill_color));
        format_set_font_color(format, cell.theme_font_color == xls::NotSet ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : Rgb(cell.theme_font_color));
        if (cell.bold)
            format_set_bold(format);
        format_set_border(format, LXW_BORDER_THIN);
        format_set_top(format, cell.borders.top.style == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
        format_set_border_color(format, cell.borders.left.style ? Rgb(cell.borders.left.color) : 0xC0C0C0);
        formats_.emplace(key, format);
        return format;
    }

    void Cell(int col, const xls::Cell& cell)
    {
        lxw_format* format = Format(cell);
        const auto c = static_cast<lxw_col_t>(col);
        switch (cell.value.kind) {
        case xls::Value::Text: {
            const std::string text = win::ToUtf8(cell.value.text);
            // Past the links a sheet may hold, a link stays text, as in the writer.
            if (!cell.link.empty() && links_ < LXW_MAX_NUMBER_URLS) {
                worksheet_write_url_opt(sheet_, row_, c, win::ToUtf8(cell.link).c_str(), format, text.c_str(), nullptr);
                ++links_;
            } else {
                worksheet_write_string(sheet_, row_, c, text.c_str(), format);
            }
            break;
        }
        case xls::Value::Number:
            if (std::isfinite(cell.value.number))
                worksheet_write_number(sheet_, row_, c, cell.value.number, format);
            else
                worksheet_write_blank(sheet_, row_, c, format);
            break;
        case xls::Value::Bool:
            worksheet_write_boolean(sheet_, row_, c, cell.value.number != 0.0, format);
            break;
        default:
            worksheet_write_blank(sheet_, row_, c, format);
            break;
        }
    }

    void WriteRow(const xls::Row* row)
    {
        if (row->depth > 1) {
            lxw_row_col_options options{};
            options.level = static_cast<std::uint8_t>(std::min(7, row->depth - 1));
            worksheet_set_row_opt(sheet_, row_, LXW_DEF_ROW_HEIGHT, nullptr, &options);
        }
        Cell(0, row->number);
        for (std::size_t i = 0; i < row->cells.size(); ++i)
            Cell(static_cast<int>(i) + 1, row->cells[i]);
        Cell(static_cast<int>(row->cells.size()) + 1, row->count);
        if (row->is_not_expandable())
            return;
        for (const xls::Row* child = row->FirstChild(); child; child = child->NextSibling()) {
            ++row_;
            WriteRow(child);
        }
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    lxw_row_t row_ = 0;
    int links_ = 0;
    std::map<std::tuple<std::uint32_t, std::uint32_t, bool, std::int32_t, std::uint32_t, std::uint32_t>, lxw_format*> formats_;
};

void WriteWithBareCalls()
{
    const std::string path = OutputPath("report_excel_bare");
    BareWriter bare(path);
    bare.Write(*g_report);
    bare.Close();
    std::filesystem::remove(path);
}

// A /proc/self/status field in kilobytes; -1 when missing.
long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The peak resident memory a piece of work adds, in megabytes: freed memory
// goes back first and the kernel's high-water mark is reset; -1 when the
// kernel cannot reset it.
double PeakMegabytes(const std::function<void()>& work)
{
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        if (!reset)
            return -1;
    }
    const long base = StatusKilobytes("VmRSS");
    work();
    const long peak = StatusKilobytes("VmHWM");
    return base < 0 || peak < 0 ? -1 : static_cast<double>(peak - base) / 1024.0;
}

// The milliseconds a piece of work takes.
double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Compare(int objects)
{
    teskar::Host host;
    bench::LoadGeneratedModel(host, objects);
    exporter::Exporter report;
    bench::SetUpReport(report);
    report.Build(nullptr, nullptr);
    host.log.Clear();
    g_host = &host;
    g_report = &report;
    std::printf("report of %d objects: %d rows\n", objects, report.Sheet.RowCount());
    // One run of each first, so that both start warm.
    WriteWithReportWriter();
    WriteWithBareCalls();
    host.log.Clear();
    double writer_time = 0, bare_time = 0;
    const double writer_memory = PeakMegabytes([&] { writer_time = Milliseconds(WriteWithReportWriter); });
    host.log.Clear();
    const double bare_memory = PeakMegabytes([&] { bare_time = Milliseconds(WriteWithBareCalls); });
    std::printf("  time: report writer %.0f ms, bare libxlsxwriter %.0f ms, ratio %.2f\n", writer_time, bare_time,
                writer_time / bare_time);
    if (writer_memory > 0 && bare_memory > 0)
        std::printf("  peak memory: report writer %.1f MB, bare libxlsxwriter %.1f MB, ratio %.2f\n", writer_memory,
                    bare_memory, writer_memory / bare_memory);
    else
        std::printf("  peak memory: not measurable here (/proc/self/clear_refs)\n");
    g_report = nullptr;
    g_host = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    // Sizes from the command line, or the two the comparison is kept at.
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {40000, 100000};
    for (int objects : sizes)
        Compare(objects);
    return 0;
}
