// Writing the report of 10,000, 40,000 and 100,000 objects as a workbook
// through the report writer, against writing the same cells with bare
// libxlsxwriter calls in its constant-memory mode, in the same run. The two
// sides run alternating, each run in a child process of its own (so that
// its peak memory is its own), five times each unless the first argument
// says otherwise; the bench prints the medians of time and of the peak
// memory each run adds to the built report, and their ratios.
// --without-links leaves the report's object-link column out: bare
// libxlsxwriter holds about 2 KB per hyperlink while it closes the workbook
// (the writer puts its links into the file after the close), and that share
// then drops out of the bare side's figures.
//
//   report_excel_bench [--without-links] [runs [objects...]]
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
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
    explicit BareWriter(const std::string& path) : book_(NewWorkbook(path)), sheet_(workbook_add_worksheet(book_, nullptr))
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
    // One row at a time in memory, the scratch files beside the workbook, as
    // the report writer has them.
    static lxw_workbook* NewWorkbook(const std::string& path)
    {
        static std::string folder = std::filesystem::path(path).parent_path().string();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = folder.data();
        return workbook_new_opt(path.c_str(), &options);
    }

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

struct Run {
    double milliseconds = 0;
    double megabytes = -1;  // the peak resident memory the run adds; -1 when not measurable
};

// Runs a piece of work in a child process: its time, and the peak resident
// memory it adds to what the process held before (the kernel's high-water
// mark is reset first).
Run InChild(void (*work)())
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        malloc_trim(0);
        bool reset = false;
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";
            clear.flush();
            reset = static_cast<bool>(clear);
        }
        const long base = StatusKilobytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        work();
        Run run;
        run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const long peak = StatusKilobytes("VmHWM");
        if (reset && base >= 0 && peak >= 0)
            run.megabytes = static_cast<double>(peak - base) / 1024.0;
        const bool sent = ::write(channel[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Run run;
    const bool got = pid > 0 && ::read(channel[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    ::close(channel[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a run failed\n");
        std::exit(1);
    }
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Compare(int objects, int runs, bool links)
{
    teskar::Host host;
    bench::LoadGeneratedModel(host, objects);
    exporter::Exporter report;
    bench::SetUpReport(report);
    if (!links) {
        std::vector<exporter::Column*>& columns = report.Columns.Items;
        const auto link = std::find_if(columns.begin(), columns.end(), [](const exporter::Column* c) { return c->Type == exporter::TypeObjectLink; });
        if (link != columns.end()) {
            delete *link;
            columns.erase(link);
        }
    }
    report.Build(nullptr, nullptr);
    host.log.Clear();
    g_host = &host;
    g_report = &report;
    // One run of each first, here, so that every child starts warm: the
    // one-time set-up of the process (texts, locale, time zone, user name)
    // belongs to neither side.
    WriteWithReportWriter();
    WriteWithBareCalls();
    std::vector<double> writer_time, bare_time, writer_memory, bare_memory;
    for (int i = 0; i < runs; ++i) {
        const Run writer = InChild(WriteWithReportWriter);
        const Run bare = InChild(WriteWithBareCalls);
        writer_time.push_back(writer.milliseconds);
        bare_time.push_back(bare.milliseconds);
        writer_memory.push_back(writer.megabytes);
        bare_memory.push_back(bare.megabytes);
    }
    const double wt = Median(writer_time), bt = Median(bare_time);
    const double wm = Median(writer_memory), bm = Median(bare_memory);
    std::printf("| %7d | %7d | %6.0f | %6.0f | %5.2f |", objects, report.Sheet.RowCount(), wt, bt, wt / bt);
    if (wm >= 0 && bm >= 0)
        std::printf(" %6.1f | %6.1f | %5.2f |\n", wm, bm, wm / bm);
    else
        std::printf(" not measurable here (/proc/self/clear_refs) |\n");
    std::fflush(stdout);
    g_report = nullptr;
    g_host = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool links = !(argc > 1 && std::string(argv[1]) == "--without-links");
    if (!links)
        ++first;
    const int runs = argc > first ? std::max(1, std::atoi(argv[first])) : 5;
    // Sizes from the command line, or the three the comparison is kept at.
    std::vector<int> sizes;
    for (int i = first + 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 40000, 100000};
    std::printf("medians of %d alternating runs each%s; memory is the peak a save adds to the built report\n", runs,
                links ? "" : ", without the object-link column");
    std::printf("| objects | rows    | writer ms | bare ms | ratio | writer MB | bare MB | ratio |\n");
    std::printf("|---------|---------|--------|--------|-------|--------|--------|-------|\n");
    for (int objects : sizes)
        Compare(objects, runs, links);
    return 0;
}
