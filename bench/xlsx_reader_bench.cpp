// Reading a database workbook of 100,000 lines of 10 and of 20 columns
// through the workbook reader, against a bare read of the same parts with
// the same libraries (libzip inflating the sheet and its shared strings into
// expat, counting cells and keeping none), and against openpyxl's read-only
// mode taking every value as the peer. Every run is a child process of its own, the sides
// alternating, so each peak memory is that run's alone; prints the medians.
//   xlsx_reader_bench [runs]                     (5 by default)
#include "platform/xls/xls_read_write_ii5.h"

#include <expat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kElements[] = {"IfcWall", "IfcSlab", "IfcDoor", "IfcWindow", "IfcBeam", "IfcColumn", "IfcRoof"};
const char* const kUnits[] = {"u", "m", "m2", "m3"};

// A database workbook as a user keeps one: a title row, the header row,
// then lines of element, class, codes, unit, description and numbers; the
// columns past ten alternate texts and numbers.
void WriteDatabase(const std::string& path, int lines, int columns)
{
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Database");
    worksheet_write_string(sheet, 0, 0, "Classification database", nullptr);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(c), ("Title " + std::to_string(c)).c_str(), nullptr);
    for (int i = 0; i < lines; ++i) {
        const auto r = static_cast<lxw_row_t>(i + 2);
        const std::string n = std::to_string(i);
        worksheet_write_string(sheet, r, 0, kElements[i % 7], nullptr);
        worksheet_write_string(sheet, r, 1, ("Class " + std::to_string(i % 500)).c_str(), nullptr);
        worksheet_write_string(sheet, r, 2, ("21." + std::to_string(i % 90) + "." + n).c_str(), nullptr);
        worksheet_write_string(sheet, r, 3, ("EF_25_" + std::to_string(i % 40) + "_" + n).c_str(), nullptr);
        worksheet_write_string(sheet, r, 4, kUnits[i % 4], nullptr);
        worksheet_write_string(sheet, r, 5, ("Element of line " + n + ", as built").c_str(), nullptr);
        for (int c = 6; c < columns; ++c) {
            if (c >= 10 && c % 2 == 1)
                worksheet_write_string(sheet, r, static_cast<lxw_col_t>(c), ("Note " + std::to_string((i + c) % 1000)).c_str(),
                                       nullptr);
            else
                worksheet_write_number(sheet, r, static_cast<lxw_col_t>(c), (i % 997) * 0.125 + c, nullptr);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The reader: the workbook read, every cell held.
std::size_t ReadWithReader(const std::string& path)
{
    TXLSReadWriteII5 xls;
    xls.Filename = std::wstring(path.begin(), path.end());
    xls.Read();
    return xls.Sheets[0].CellCount();
}

struct BareCount {
    std::size_t cells = 0;
    std::size_t characters = 0;
};

void BareStart(void* data, const XML_Char* name, const XML_Char**)
{
    auto* count = static_cast<BareCount*>(data);
    count->cells += name[0] == 'c' && name[1] == 0;
}

void BareText(void* data, const XML_Char*, int length)
{
    static_cast<BareCount*>(data)->characters += static_cast<std::size_t>(length);
}

// One part inflated by libzip straight into expat's buffer.
void BarePart(zip_t* archive, const char* name, BareCount& count)
{
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &count);
    XML_SetElementHandler(parser, BareStart, nullptr);
    XML_SetCharacterDataHandler(parser, BareText);
    for (;;) {
        void* buffer = XML_GetBuffer(parser, 64 * 1024);
        const zip_int64_t n = zip_fread(file, buffer, 64 * 1024);
        if (n < 0 || XML_ParseBuffer(parser, static_cast<int>(n), n == 0) != XML_STATUS_OK) {
            std::fprintf(stderr, "bare read of %s failed\n", name);
            std::exit(2);
        }
        if (n == 0)
            break;
    }
    XML_ParserFree(parser);
    zip_fclose(file);
}

// The bare read: the file's bytes in memory as the reader holds them, the
// sheet and the shared strings streamed, nothing kept but two counts.
std::size_t ReadBare(const std::string& path)
{
    const std::string bytes = FileBytes(path);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    BareCount count;
    BarePart(archive, "xl/worksheets/sheet1.xml", count);
    BarePart(archive, "xl/sharedStrings.xml", count);
    zip_discard(archive);
    zip_error_fini(&error);
    return count.cells + count.characters;
}

const char* const kOpenpyxl = R"(
import sys, time
import openpyxl
start = time.monotonic()
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheet = book.worksheets[0]
cells = 0
for row in sheet.iter_rows(values_only=True):
    for value in row:
        cells += value is not None
book.close()
print(time.monotonic() - start)
)";

struct Run {
    double seconds = 0;
    double peakMiB = 0;
};

// One side in a child process: its own time from its output, its peak
// memory from the kernel.
Run RunChild(const std::vector<std::string>& argv)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(2);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[1].c_str());
        std::exit(2);
    }
    return Run{std::atof(out.c_str()), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Child(const std::string& side, const std::string& path)
{
    const Clock::time_point start = Clock::now();
    const std::size_t seen = side == "reader" ? ReadWithReader(path) : ReadBare(path);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.6f %zu\n", seconds, seen);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child")
        return Child(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--write") {
        WriteDatabase(argv[2], 100000, std::atoi(argv[3]));
        std::printf("0\n");
        return 0;
    }
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xlsx_reader_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "openpyxl_read.py").string();
    std::ofstream(script) << kOpenpyxl;

    std::printf("%-10s %-9s %10s %10s %14s %14s\n", "workbook", "side", "median s", "peak MiB", "time / bare",
                "time / openpyxl");
    for (const int columns : {10, 20}) {
        const std::string path = (folder / ("database_" + std::to_string(columns) + ".xlsx")).string();
        // Written by a child too: a child's peak memory counts what it had
        // before exec, so the parent stays small.
        RunChild({self, "--write", path, std::to_string(columns)});
        const char* const sides[] = {"reader", "bare", "openpyxl"};
        std::vector<double> seconds[3], peaks[3];
        for (int run = 0; run < runs; ++run)
            for (int s = 0; s < 3; ++s) {
                const Run result = s == 2 ? RunChild({"/usr/bin/python3", script, path})
                                          : RunChild({self, "--child", sides[s], path});
                seconds[s].push_back(result.seconds);
                peaks[s].push_back(result.peakMiB);
            }
        const std::string name = "100k x " + std::to_string(columns);
        for (int s = 0; s < 3; ++s) {
            const double t = Median(seconds[s]);
            std::printf("%-10s %-9s %10.3f %10.1f %14.2f %14.2f\n", name.c_str(), sides[s], t, Median(peaks[s]),
                        t / Median(seconds[1]), t / Median(seconds[2]));
        }
        std::printf("%-10s peak memory reader / openpyxl: %.2f; file %.1f MB\n", name.c_str(),
                    Median(peaks[0]) / Median(peaks[2]), static_cast<double>(std::filesystem::file_size(path)) / 1e6);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
