// The report road in the host window, driven by a script as a user drives
// it, with the workbook read back by openpyxl: header block, outline,
// sorted rows, theme fills and the model views picture; the saved file is
// opened through the shell. The dialog keeps the activation when the
// chooser closes, and the pictures of both pages show their own tab
// selected. A save cancelled on its progress bar keeps the old workbook.
#include "tests/support/workbook_readback.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs a host script with the plugin in a fresh folder of its own, with a
// stand-in of the shell's opener that notes what it was asked to open.
struct ScriptRun {
    fs::path folder;
    std::string output;
    int status = -1;

    ScriptRun(const std::string& name, const std::string& script, const std::function<void(const fs::path&)>& prepare = {})
        : folder(fs::temp_directory_path() / ("lumora-" + name + "-" + std::to_string(getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        const fs::path opener = folder / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > \"" << (folder / "opened.txt").string() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        if (prepare)
            prepare(folder);
        const std::string command = "env PATH=" + (folder / "bin").string() + ":/usr/bin:/bin PLUGIN=" +
                                    LUMORA_PLUGIN_PATH + " SAMPLES=" + LUMORA_SAMPLES + " OUT=" + folder.string() +
                                    " HOME=" + folder.string() + " XDG_DATA_HOME=" + folder.string() +
                                    " XDG_CONFIG_HOME=" + folder.string() + " QT_QPA_PLATFORM=offscreen timeout 120 " +
                                    LUMORA_TESKAR_PATH + " --script " + script + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        const int raw = pclose(pipe);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    ~ScriptRun() { fs::remove_all(folder); }
    // What the shell was asked to open; the waiting opener may lag a moment.
    std::string Opened() const
    {
        std::string opened;
        for (int i = 0; i < 50 && opened.empty(); ++i) {
            std::ifstream(folder / "opened.txt") >> opened;
            if (opened.empty())
                usleep(100000);
        }
        return opened;
    }
};

// The length of the run of the tab frame's colour along the top row of the
// picture, and where it starts: the frame of the selected tab.
std::pair<int, int> SelectedTabTop(const QImage& picture)
{
    const QRgb frame = picture.pixel(picture.width() - 1, 21);  // the line under the tabs
    int start = -1, length = 0;
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, 0) == frame) {
            if (start < 0)
                start = x;
            ++length;
        }
    return {start, length};
}

TEST(ReportRoad, ColumnsPreviewSortThemesAndWorkbook)
{
    const ScriptRun run("report-road", LUMORA_ROAD_SCRIPT);
    const fs::path& folder = run.folder;
    const std::string& output = run.output;
    ASSERT_EQ(run.status, 0) << output;
    EXPECT_NE(output.find("window \"Report\" QWidget formExport"), std::string::npos) << output;
    EXPECT_NE(output.find("progress bar shown [Lumora]"), std::string::npos) << output;
    EXPECT_NE(output.find("== saved"), std::string::npos);
    const std::string chooser = output.substr(output.find("== after the chooser"));
    EXPECT_EQ(chooser.find("window \"Report\""), chooser.find("window \"Report\" QWidget formExport 658x553 (active)"))
        << chooser;
    EXPECT_NE(output.find("control Columns: \"Columns\" enabled visible unfocused selected"), std::string::npos) << output;
    EXPECT_NE(output.find("control Preview: \"Preview\" enabled visible unfocused selected"), std::string::npos) << output;

    // Each page's picture: its tab framed and in the page's white, the other
    // one flat in the row's grey; Columns comes first.
    const QImage columns((folder / "columns.png").string().c_str());
    const QImage preview((folder / "preview.png").string().c_str());
    ASSERT_FALSE(columns.isNull());
    ASSERT_FALSE(preview.isNull());
    const auto [columnsStart, columnsWidth] = SelectedTabTop(columns);
    const auto [previewStart, previewWidth] = SelectedTabTop(preview);
    EXPECT_EQ(columnsStart, 0);
    EXPECT_GT(columnsWidth, 30);
    EXPECT_EQ(previewStart, columnsWidth) << "the Preview tab follows the Columns tab";
    EXPECT_GT(previewWidth, 30);
    const int inColumns = 2, inPreview = columnsWidth + 2;
    EXPECT_EQ(columns.pixel(inColumns, 12) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(columns.pixel(inPreview, 12) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(preview.pixel(inColumns, 12) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(preview.pixel(inPreview, 12) & 0xFFFFFF, 0xFFFFFFu);

    // Opened through the shell once saved.
    EXPECT_EQ(run.Opened(), (folder / "report.xlsx").string());

    const lumora_test::Workbook book = lumora_test::ReadBack((folder / "report.xlsx").string());
    // The picture of the model views above the header block.
    ASSERT_EQ(book.images.size(), 1u);
    int header = -1;
    for (int row = 0; row < 60 && header < 0; ++row)
        if (book.Value(0, row, 0) == "Title")
            header = row;
    ASSERT_GE(header, 0);
    EXPECT_EQ(book.Value(0, header + 1, 0), "Date");
    // The column headers, then the grand total and the groups by kind.
    int top = -1;
    for (int row = header; row < header + 20 && top < 0; ++row)
        if (book.Value(0, row, 0) == "No.")
            top = row;
    ASSERT_GE(top, 0);
    EXPECT_EQ(book.Value(0, top, 1), "IfcEntity");
    EXPECT_EQ(book.Value(0, top, 2), "Name");
    EXPECT_EQ(book.Value(0, top, 4), "CO2 Total");
    EXPECT_EQ(book.Value(0, top, 5), "Energy Total");
    // The first group: the beams, sorted by name ascending and numbered so.
    int beams = -1;
    for (int row = top + 1; row < top + 6 && beams < 0; ++row)
        if (book.Value(0, row, 1) == "IfcBeam")
            beams = row;
    ASSERT_GE(beams, 0);
    EXPECT_EQ(book.Value(0, beams, 0), "1");
    EXPECT_EQ(book.Value(0, beams + 1, 0), "1.1");
    EXPECT_EQ(book.Value(0, beams + 1, 2), "First floor beam B1");
    EXPECT_EQ(book.Value(0, beams + 2, 2), "First floor beam B2");
    EXPECT_EQ(book.Value(0, beams + 3, 2), "Ground floor beam B1");
    EXPECT_GT(book.Level(0, beams + 1), book.Level(0, beams));
    // The group row is filled with the chosen theme (Blue, the one after Green).
    EXPECT_EQ(lumora_test::Fill(book.Cell(0, beams, 1)), "DCE6F1") << book.Cell(0, beams, 1);
}

// Saving over an existing workbook, cancelled on the progress bar at its
// first step and at a later one: the old workbook keeps its bytes, nothing
// else is left beside it, and nothing is opened.
TEST(ReportRoad, ACancelOnTheSavesProgressKeepsTheOldWorkbook)
{
    const std::string old = "an older workbook";
    const ScriptRun run("report-save-cancel", LUMORA_SAVE_CANCEL_SCRIPT, [&](const fs::path& folder) {
        fs::create_directories(folder / "books");
        std::ofstream(folder / "books" / "report.xlsx", std::ios::binary) << old;
    });
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string later = "== cancel at a later step";
    const std::size_t split = run.output.find(later);
    ASSERT_NE(split, std::string::npos) << run.output;
    for (const std::string& part : {run.output.substr(0, split), run.output.substr(split)})
        EXPECT_NE(part.find("progress bar -> cancelled"), std::string::npos) << part;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(run.folder / "books"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"report.xlsx"});
    std::ifstream in(run.folder / "books" / "report.xlsx", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(bytes == old) << "the old workbook was replaced by " << bytes.size() << " bytes";
    EXPECT_FALSE(fs::exists(run.folder / "opened.txt"));
}

} // namespace
