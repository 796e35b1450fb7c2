// Report workbooks written over the in-process host and read back with an
// independent reader (openpyxl): header block, header rows, cell styles,
// outline, hyperlinks, pictures, progress, stop and errors.
#include "report/excel_writer.h"

#include "model/classification_iterator.h"
#include "model/object_info.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "base/host_api.h"
#include "base/interface_helpers.h"
#include "tests/report/sheet_dump.h"
#include "tests/support/host_fixture.h"
#include "tests/support/workbook_part.h"
#include "tests/support/workbook_readback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace {

using exporter::Column;
using lumora_test::Field;
using lumora_test::Fill;
using lumora_test::ReadBack;
using lumora_test::SourceDir;
using lumora_test::Workbook;

// Turns a colour stored as 0x00BBGGRR into the RRGGBB text the read-back uses, lowest byte first:
// 0x800000, a dark blue, becomes "000080". The buffer holds six digits and the closing zero.
std::string Rgb(std::uint32_t bbggrr)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
    return text;
}

// Turns a column index counted from 0 into its letters. There is no letter for zero, hence the
// minus one at each step: 25 gives Z, while 26 becomes 27, yields A, leaves 26 / 26 = 1, yields A
// again and ends as AA.
std::string ColumnLetter(int col)
{
    std::string letters;
    for (++col; col > 0; col = (col - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    return letters;
}

// Holds one report, a temporary folder and the host for a test. The usual order is to load a
// model, add columns, call Build, then construct a writer and save. Changing the grouping or
// spacing afterwards needs another Build, because the rows are made there.
class ExcelWriter : public lumora_test::HostFixture {
protected:
    void SetUp() override
    {
        // Fixes the locale, so the texts compared do not depend on the machine's settings.
        SetUserLocale("en_US");
        BindPluginSide();
        // The id is needed from here on: the texts are loaded for it, and Prepare reads the model
        // through it.
        plugin_id = host.LoadPlugin(nullptr, teskar::PluginExports());
        host.LoadTexts(plugin_id, UTF8ToString(SourceDir() + "/plugin/lumora_data/lang.en"));
    }

    // Brings the global objects::g_info in line with the model just loaded. Both load helpers call
    // it; without it a report would be built from the objects of the model before.
    void Prepare()
    {
        objects::Info& info = objects::g_info;
        info.ClearModel();
        info.SetPluginId(plugin_id);
        // Called with no buffer to learn the count; the second call fills the list once it has
        // that size.
        const int count = get_all_objects(plugin_id, nullptr, 0);
        info.ModelObjects.resize(static_cast<std::size_t>(count));
        if (count > 0)
            get_all_objects(plugin_id, info.ModelObjects.data(), count);
        // Also global, so it is dropped here rather than carried over from the previous model.
        predicate::ClassificationIterator.reset();
        // Loading makes host calls of its own. Clearing the log afterwards lets a test count just
        // the calls made by its report.
        host.log.Clear();
    }

    void LoadSample()
    {
        LoadSampleModel();
        Prepare();
    }

    void LoadJson(const std::string& json)
    {
        LoadModelJson(json);
        Prepare();
    }

    // Appends a column and hands it back, so a test can go on to set grouping, unit or aggregation
    // before it calls Build.
    Column* Add(const std::wstring& name, const std::wstring& set = L"")
    {
        auto* column = report.Columns.Add(new Column);
        column->Name = name;
        column->Set = set;
        return column;
    }

    // Saves the built report; answers the workbook as read back.
    // With LUMORA_KEEP_WORKBOOKS naming a folder, the workbook is copied
    // there for checks by hand (scripts/check-workbooks-in-libreoffice).
    Workbook SaveAndRead(exporter::Excel& writer)
    {
        // EXPECT_TRUE and not ASSERT_TRUE, since the fatal form needs a function returning void.
        EXPECT_TRUE(writer.Save(StringToWide(path)));
        if (const char* keep = std::getenv("LUMORA_KEEP_WORKBOOKS")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            // The number keeps several saves of one test apart, and overwriting lets the test run
            // again into the same folder.
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (std::string(test->name()) + "-" + std::to_string(++kept) + ".xlsx"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return ReadBack(path);
    }
    int kept = 0;

    // Sample report: grouped by entity, then by IsExternal, with a summed
    // area in m² and the object link column.
    void BuildSampleReport()
    {
        LoadSample();
        // The defaults give three columns, so IsExternal becomes cell 3 of a row and NetSideArea
        // cell 4. In the sheet each stands one column further right, behind the row numbers; tests
        // that compare cells with the workbook depend on this shift.
        report.SetDefaultColumns();
        report.Columns[0]->Grouping = true;
        Add(L"IsExternal")->Grouping = true;
        auto* area = Add(L"NetSideArea");
        area->Unit.OriginalName = "m2";
        area->Unit.Name = "m2";
        area->Aggregation = true;
        report.Name = L"Riverside report";
        report.NumberColumnWidth = 80;
        for (Column* column : report.Columns.Items)
            column->Width = 100;
        // Comes last because the grouping, units and widths set above have to be in place when the
        // rows are made.
        report.Build(nullptr, nullptr);
    }

    static std::wstring StringToWide(const std::string& text) { return UTF8ToString(text); }

    // Must stay above path: members are initialised in the order they are declared, and path asks
    // the folder for its location.
    lumora_test::TempFolder folder;
    std::string path = (folder.Path() / "report.xlsx").string();
    std::int32_t plugin_id = 0;
    exporter::Exporter report;
};

// The workbook's one picture is anchored at A1 by its own size in pixels
// (9525 EMU each), not by the cells under its corners, whose widths other
// programs measure otherwise.
void ExpectAnchoredBySize(const std::string& path, int width, int height)
{
    // Reads the raw XML part, since the read-back workbook does not tell which kind of anchor was
    // used. At 9525 units a pixel, a picture of 320 × 240 needs cx 3048000 and cy 2286000.
    const std::string drawing = lumora_test::WorkbookPart(path, "xl/drawings/drawing1.xml");
    EXPECT_EQ(drawing.find("twoCellAnchor"), std::string::npos) << drawing;
    // Compared as one unbroken string, so the order of the elements and the lack of blanks between
    // them count too.
    const std::string anchor = "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
                               "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"" + std::to_string(width * 9525) +
                               "\" cy=\"" + std::to_string(height * 9525) + "\"/><xdr:pic>";
    EXPECT_NE(drawing.find(anchor), std::string::npos) << drawing;
    EXPECT_NE(drawing.find("</xdr:pic><xdr:clientData/></xdr:oneCellAnchor>"), std::string::npos) << drawing;
}

// The outline level each data row should have: one per group row above it,
// a row's own summary and spacing rows standing outside its group.
void ExpectedLevels(const xls::Row* row, int first_row, std::vector<int>& levels)
{
    // Depths 0 and 1 both give level 0, and each depth below adds one: an object row at depth 3
    // has level 2, while a closing row at the same depth has level 1.
    const int level = row->depth <= 1 ? 0 : row->depth - 1;
    const xls::Row* parent = row->Parent();
    const bool closing = parent && row->IsClosingRowOf(parent);
    // A closing row at depth 1 would come to -1, so the level is held at 0.
    levels.push_back(std::max(0, level - (closing ? 1 : 0)));
    (void)first_row;
    if (row->is_not_expandable())
        return;
    // A row is added before its children, which is the order of the rows in the sheet, so index i
    // of levels is data row i.
    for (const xls::Row* child = row->FirstChild(); child; child = child->NextSibling())
        ExpectedLevels(child, first_row, levels);
}

TEST_F(ExcelWriter, SampleReportWithPictureAboveIt)
{
    BuildSampleReport();
    report.AddView = true;
    report.View = 0;  // the current view
    host.view.rect = {0, 0, 800, 600};
    // A black user fill and a link on a number cell, set by hand.
    xls::Row* first_object = report.RowOfObject(report.ObjectIds.front());
    // Set after Build, which creates the rows. Zero counts as a real colour here, black, and is
    // expected in the workbook as 010000.
    first_object->cells[1].user_fill_color = 0;
    first_object->cells[3].link = L"teskar://nowhere";

    exporter::Excel writer(report);
    const Workbook book = SaveAndRead(writer);
    const int n = static_cast<int>(report.Columns.Count());
    // Fatal, because the column positions and merge ranges below are worked out from n.
    ASSERT_EQ(n, 5);

    EXPECT_EQ(book.sheets, std::vector<std::string>{"Sheet1"});
    EXPECT_EQ(book.summary_below.at(0), "False");
    ASSERT_EQ(book.images.size(), 1u);
    // The sheet index, the anchor cell, then the size in pixels. The 800 × 600 view is scaled down
    // to 320 × 240 when it stands above the report.
    EXPECT_EQ(book.images[0], "0 0 0 320 240");
    ExpectAnchoredBySize(path, 320, 240);

    // The header block below the 320 × 240 picture: 240 / 20 pixel rows.
    const int start = 12;
    EXPECT_EQ(writer.StartRow(), start);
    const std::vector<std::pair<std::string, std::string>> block = {
        {"Title", "Riverside report"}, {"Date", ""}, {"Author", Narrow(CurrentUserName())},
        {"File name", ""}, {"Time stamp", ""}};
    for (std::size_t i = 0; i < block.size(); ++i) {
        const int row = start + static_cast<int>(i);
        SCOPED_TRACE("header block row " + std::to_string(row));
        EXPECT_EQ(book.Value(0, row, 0), block[i].first);
        // An empty text in the table means that the value is not compared, only its label and the
        // merge.
        if (!block[i].second.empty()) {
            EXPECT_EQ(book.Value(0, row, 1), block[i].second);
        }
        // Rows count from 0 here but from 1 in the range: for row 12 and five columns the merge is
        // "0 B13:G13", the leading 0 being the sheet.
        const std::string merge = "0 B" + std::to_string(row + 1) + ":" + ColumnLetter(n + 1) + std::to_string(row + 1);
        EXPECT_NE(std::find(book.merges.begin(), book.merges.end(), merge), book.merges.end()) << merge;
    }
    EXPECT_EQ(Field(book.Cell(0, start + 1, 1), 0), "d") << "the date is a date-time value";

    // Header rows after one empty row: title, source, unit.
    const int title = start + 6;
    EXPECT_EQ(book.Value(0, title - 1, 0), "(none)");
    EXPECT_EQ(book.Value(0, title, 0), "No.");
    // Column 0 holds the row numbers and columns 1 to n the report's own, which puts the count at
    // n + 1.
    EXPECT_EQ(book.Value(0, title, n + 1), "Count");
    EXPECT_EQ(book.Value(0, title + 2, n), "[m2]");
    const std::string thin = "thin:9C9C9C";
    // A cell reads back as type, fill, text colour, bold, borders and link, parted by blanks, with
    // the value after " | ". Among the borders the second is the top and the fourth the bottom, so
    // the title row is open below and the two rows under it are open above.
    EXPECT_EQ(book.Cell(0, title, 1).substr(0, book.Cell(0, title, 1).find(" | ")),
              "s E6E6E6 - 0 " + thin + "/" + thin + "/" + thin + "/none -");
    EXPECT_EQ(Field(book.Cell(0, title + 1, 2), 4), thin + "/none/" + thin + "/" + thin);
    EXPECT_EQ(Field(book.Cell(0, title + 2, 0), 4), thin + "/none/" + thin + "/" + thin);

    // Data rows: the root first, then every row in preorder.
    const int root_row = title + 3;
    EXPECT_EQ(book.Value(0, root_row, n + 1), "33");
    std::vector<int> levels;
    ExpectedLevels(&report.Sheet.root, root_row, levels);
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(book.Level(0, root_row + static_cast<int>(i)), levels[i]) << "data row " << i;
    // The row after the last one is back at level 0, so the outline does not run on past the data.
    EXPECT_EQ(book.Level(0, root_row + static_cast<int>(levels.size())), 0);

    // Group rows take the fill of their level; the grand total its own.
    const xls::Row* group = report.Sheet.root.FirstChild();
    EXPECT_EQ(Fill(book.Cell(0, root_row + 1, 0)), Rgb(group->number.theme_fill_color));
    // The outer of two grouping levels: theme colour 2, a medium top border.
    EXPECT_EQ(Fill(book.Cell(0, root_row + 1, 0)), Rgb(report.ThemeColor(2)));
    // The medium line on top has theme colour 4; the three thin ones have theme colour 3.
    EXPECT_EQ(Field(book.Cell(0, root_row + 1, 2), 4), "thin:" + Rgb(report.ThemeColor(3)) + "/medium:" +
                                                          Rgb(report.ThemeColor(4)) + "/thin:" + Rgb(report.ThemeColor(3)) +
                                                          "/thin:" + Rgb(report.ThemeColor(3)));
    EXPECT_EQ(Fill(book.Cell(0, root_row, 0)), Rgb(exporter::TotalColor));
    EXPECT_EQ(Field(book.Cell(0, root_row + 1, 1), 3), "1") << "grouping values are bold";

    // Walk the object rows: object links are hyperlinks on text cells only,
    // default borders are thin #C0C0C0.
    int row = root_row;
    // Counted so that the loop cannot pass without having checked a link, for instance if no
    // object had one.
    int links = 0;
    for (const Smp_Node* node = report.Sheet.root.first_child; node; node = node->next()) {
        // Has to come before the first continue: group rows take up a sheet row too, and skipping
        // them would shift the cells read below.
        ++row;
        const auto* r = static_cast<const xls::Row*>(node);
        if (r->object_id == 0)
            continue;
        const std::string link_cell = book.Cell(0, row, 3);
        if (r->cells[2].link.empty())
            continue;
        ++links;
        // rfind with position 0 tests for a prefix, as it looks for the text at the very start
        // only.
        EXPECT_EQ(Field(link_cell, 5).rfind("teskar://", 0), 0u) << link_cell;
        EXPECT_EQ(Field(link_cell, 0), "s");
        if (r == first_object) {
            EXPECT_EQ(Field(book.Cell(0, row, 4), 5), "-") << "a number cell with a link has no hyperlink";
            EXPECT_EQ(Field(book.Cell(0, row, 4), 0), "n");
            EXPECT_EQ(Fill(book.Cell(0, row, 2)), "010000") << "black fill";
        }
        EXPECT_EQ(Field(book.Cell(0, row, 5), 4), "thin:C0C0C0/thin:C0C0C0/thin:C0C0C0/thin:C0C0C0");
    }
    EXPECT_GT(links, 10);
}

TEST_F(ExcelWriter, FacadesOnASeparateViewsSheet)
{
    BuildSampleReport();
    report.AddView = true;
    // On a sheet of its own the picture keeps the full 800 × 600 of the view, and the report needs
    // no rows left free above it.
    report.ViewsOnSeparateSheet = true;
    report.View = 3;
    host.view.rect = {0, 0, 800, 600};
    exporter::Excel writer(report);
    const Workbook book = SaveAndRead(writer);
    EXPECT_EQ(book.sheets, (std::vector<std::string>{"Sheet1", "Views"}));
    EXPECT_EQ(book.images, std::vector<std::string>{"1 0 0 800 600"});
    ExpectAnchoredBySize(path, 800, 600);
    EXPECT_EQ(book.Value(0, 0, 0), "Title") << "the report starts at the top";
    EXPECT_EQ(host.log.Count("set_direction_camera"), 5u);
}

TEST_F(ExcelWriter, AnEmptyViewGivesNoPictureAndStartsAtTheTop)
{
    BuildSampleReport();
    report.AddView = true;
    // A view without width cannot be drawn. The save must still succeed, and the report then
    // starts in row 0 as if no view had been asked for.
    host.view.rect = {0, 0, 0, 600};
    exporter::Excel writer(report);
    Workbook book = SaveAndRead(writer);
    EXPECT_TRUE(book.images.empty());
    EXPECT_EQ(book.Value(0, 0, 0), "Title");

    // Changed after the writer was constructed, yet it takes effect in the next save: the writer
    // refers to the report and reads its settings when saving.
    report.ViewsOnSeparateSheet = true;
    book = SaveAndRead(writer);
    EXPECT_EQ(book.sheets.size(), 2u) << "the views sheet stays, empty";
    EXPECT_TRUE(book.images.empty());
}

TEST_F(ExcelWriter, ColourRulesOff)
{
    BuildSampleReport();
    report.UseColors = false;
    report.UseUserColors = false;
    report.AddColumnCount = false;
    // Cell 4 of the first group row, found in the workbook at column 5 of the row after the root.
    // With colours off the red warning text must still come through, on a white fill.
    report.Sheet.root.FirstChild()->cells[4].warning = true;
    exporter::Excel writer(report);
    const Workbook book = SaveAndRead(writer);
    // AddView was not set, so saving must not even ask the host for the view's size.
    EXPECT_EQ(host.log.Count("render_screenshot") + host.log.Count("get_view_rect"), 0u) << "views are off";
    const int root_row = 9;  // block of 5, empty row, 3 header rows
    EXPECT_EQ(book.Value(0, root_row - 3, 0), "No.");
    EXPECT_EQ(book.Value(0, root_row - 3, 6), "(none)") << "no count column";
    EXPECT_NE(std::find(book.merges.begin(), book.merges.end(), "0 B1:G1"), book.merges.end())
        << "the header block still reaches column n + 1";
    // The root and group rows fall within these five rows, so their theme fills, borders and text
    // colours are shown to be gone as well.
    for (int row = root_row; row < root_row + 5; ++row)
        for (int col = 0; col <= 5; ++col) {
            const std::string cell = book.Cell(0, row, col);
            EXPECT_EQ(Field(cell, 1), "FFFFFF") << cell;
            EXPECT_EQ(Field(cell, 4), "thin:C0C0C0/thin:C0C0C0/thin:C0C0C0/thin:C0C0C0") << cell;
            const bool warning = row == root_row + 1 && col == 5;
            EXPECT_EQ(Field(cell, 2), warning ? "FF0000" : "000000") << cell;
        }
}

TEST(ExcelTextColor, FollowsTheLuminanceOfTheFill)
{
    struct Case {
        std::uint32_t fill;  // 0x00BBGGRR
        std::uint32_t text;
    };
    // Yellow (0x00FFFF) takes black text and dark blue (0x800000) white. The last two greys fix
    // where the change lies: 0x80 still gets black, 0x7F already white.
    const Case cases[] = {{0x00FFFF, 0x000000}, {0x800000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF},
                          {0x808080, 0x000000}, {0x7F7F7F, 0xFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(exporter::TextColorOn(c.fill), c.text) << std::hex << c.fill;
}

// A flat model of `count` objects with a property P.
std::string FlatModel(int count, int properties = 1)
{
    // Object i gets the id 1000 + i, and its property p holds "v" and bit p of i. Object 5, binary
    // 101, has P0 = v1, P1 = v0 and P2 = v1, so grouping by several properties gives predictable
    // groups.
    std::string json = R"({"objects": [{"id": 100, "entity": "IfcProject", "children": [)";
    for (int i = 0; i < count; ++i) {
        json += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(1000 + i) + R"(, "entity": "IfcWall", "properties": {"Pset": {)";
        for (int p = 0; p < properties; ++p)
            json += (p ? "," : "") + std::string("\"P") + std::to_string(p) + "\": \"v" + std::to_string((i >> p) & 1) + "\"";
        json += "}}}";
    }
    return json + "]}]}";
}

// Records each percentage the writer reports and gives a fixed answer; false asks the writer to
// stop.
struct Progress {
    std::vector<int> percents;
    bool answer = true;
    // Static, so it fits a plain function pointer. The object comes back through data, which
    // callback_data must point to.
    static bool Call(void* data, int percent)
    {
        auto* self = static_cast<Progress*>(data);
        self->percents.push_back(percent);
        return self->answer;
    }
};

TEST_F(ExcelWriter, ProgressIsClampedAndAStopWritesNoFile)
{
    // 200 rows below the header lines: the sheet row passes the row count
    // before the last report (at sheet row 202, 101 per cent unclamped).
    LoadJson(FlatModel(199));
    Add(L"P0", L"Pset");
    report.Build(nullptr, nullptr);
    // 199 walls and their project. The percentages below hold for this row count only.
    ASSERT_EQ(report.Sheet.RowCount(), 200);

    exporter::Excel writer(report);
    Progress progress;
    writer.callback = Progress::Call;
    writer.callback_data = &progress;
    EXPECT_TRUE(writer.Save(UTF8ToString(path)));
    // Reported at sheet rows 101 and 202: 10100 / 200 is cut to 50, and 20200 / 200 = 101 is held
    // at 100.
    EXPECT_EQ(progress.percents, (std::vector<int>{101 * 100 / 200, 100}));

    // Removed first, so that a file found after the stopped save could only have come from that
    // save.
    std::filesystem::remove(path);
    // Assigned in place, so callback_data still points to the same object.
    progress = Progress();
    progress.answer = false;
    EXPECT_FALSE(writer.Save(UTF8ToString(path)));
    EXPECT_EQ(progress.percents.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A report too small for a step of its rows is asked once, before the
// file is completed: going on writes it, a stop leaves the old file as it
// was and no temporary file beside it.
TEST_F(ExcelWriter, SmallReportIsAskedOnceAtTheEndAndAStopThereKeepsTheOldFile)
{
    // 50 walls and the project make 51 rows, too few to reach the first report at sheet row 101,
    // so just the final call is left.
    LoadJson(FlatModel(50));
    Add(L"P0", L"Pset");
    report.Build(nullptr, nullptr);
    exporter::Excel writer(report);
    Progress progress;
    writer.callback = Progress::Call;
    writer.callback_data = &progress;
    EXPECT_TRUE(writer.Save(UTF8ToString(path)));
    EXPECT_EQ(progress.percents, std::vector<int>{100});
    ASSERT_TRUE(std::filesystem::exists(path));

    // Cut to 7 bytes to mark the old file: a save that replaced or rewrote it would leave another
    // size.
    std::filesystem::resize_file(path, 7);
    progress = Progress();
    progress.answer = false;
    EXPECT_FALSE(writer.Save(UTF8ToString(path)));
    EXPECT_EQ(progress.percents, std::vector<int>{100});
    EXPECT_EQ(std::filesystem::file_size(path), 7u) << "the old file stays";
    // Listing the whole folder catches a left-over temporary file whatever its name is.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{std::filesystem::path(path).filename().string()});
}

TEST_F(ExcelWriter, OutlineRangesEndBeforeClosingRowsOnlyWhenThereAreSome)
{
    LoadJson(FlatModel(8, 2));
    Add(L"P0", L"Pset")->Grouping = true;
    Add(L"P1", L"Pset");
    for (bool spacing : {false, true}) {
        report.SummaryOnTop = false;
        report.ExtraSpacing = spacing;
        // Built again in each round, because the spacing rows are part of the row tree and not
        // something the writer adds.
        report.Build(nullptr, nullptr);
        exporter::Excel writer(report);
        const Workbook book = SaveAndRead(writer);
        std::vector<int> levels;
        ExpectedLevels(&report.Sheet.root, 0, levels);
        const int root_row = 8;  // block of 5 with one model file, empty row, 2 header rows
        // Collected as strings of digits, so a failure shows the whole outline at once and not one
        // row at a time.
        std::string got, want;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            got += std::to_string(book.Level(0, root_row + static_cast<int>(i)));
            want += std::to_string(levels[i]);
        }
        EXPECT_EQ(got, want) << "extra spacing " << spacing;
        // Makes sure that the expected outline really rises from 0 to 1 somewhere; two flat
        // outlines would match as well.
        EXPECT_NE(want.find("01"), std::string::npos);
    }
}

// Excel allows seven outline levels, and eight grouping columns need one more. The error has to
// come as an exception and leave no file behind.
TEST_F(ExcelWriter, TooDeepGroupingAndUncreatableFilesRaise)
{
    LoadJson(FlatModel(4, 8));
    for (int p = 0; p < 8; ++p)
        Add(L"P" + std::to_wstring(p), L"Pset")->Grouping = true;
    report.Build(nullptr, nullptr);
    exporter::Excel writer(report);
    try {
        writer.Save(UTF8ToString(path));
        // Reached only when Save returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(Narrow(error.Message()), "Row grouping level more than 7.");
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    // Back to seven grouping levels, which are allowed, so that the next save can fail over its
    // path. The folder "missing" does not exist and is not created for the file.
    report.Columns[0]->Grouping = false;
    report.Build(nullptr, nullptr);
    exporter::Excel shallow(report);
    EXPECT_THROW(shallow.Save(UTF8ToString((folder.Path() / "missing" / "report.xlsx").string())), EFCreateError);
}

}  // namespace
