/*
 * Runs the import on .xlsx files and checks the rows, the file name and the message boxes it
 * leaves. Workbook writes a grid to a temporary file with libxlsxwriter; RunOn queues a file as
 * the answer of the open dialog, runs the import and returns the database as text. Failure tests
 * first put a previous database in place with LoadPrevious and check with ExpectPrevious that it
 * survived. A replaced global operator new lets one test make large allocations fail.
 */
#include "data/import.h"

#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "platform/xls/xls_read_write_ii5.h"
#include "tests/data/data_test_plugin.h"
#include "tests/support/xlsx_parts.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

// Allocations from this size on fail while armed: an import that runs out
// of memory without taking the machine's.
std::atomic<std::size_t> g_failFrom{0};

// Replaces the global allocator for the whole test program, so g_failFrom must be 0 outside the
// one run that wants failures. It is 0 before dynamic initialisation starts, so allocations made
// by static objects pass.
void* operator new(std::size_t size)
{
    const std::size_t limit = g_failFrom.load();
    if (limit && size >= limit)
        throw std::bad_alloc();
    // malloc(0) may return null, which operator new must not do, so a request for 0 bytes takes 1.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using lumora_test::Dump;

using Grid = std::vector<std::vector<std::string>>;

// Position gives the column in the tests that write the titles in this order: index 0 is column A,
// index 2 is C, index 5 is F.
const std::string kTitles[] = {"Element IFC", "Class Lumora", "BCCA", "Uniclass", "Unit of ref.",
                               "Description", "CO2 ref.", "H2O ref.", "Energy ref.", "Budget ref."};

// A workbook of one sheet; a cell "#1.5" is the number 1.5, "" no cell.
std::wstring Workbook(const std::string& name, const Grid& grid)
{
    // The name picks the temporary file, so workbooks used side by side in one test need different
    // names.
    const std::string path = testxlsx::TempPath(name + ".xlsx");
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    // Grid index 0 is worksheet row 1, so grids put their titles at index 1, the second row, where
    // the import expects them.
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const std::string& cell = grid[r][c];
            if (cell.empty())
                continue;
            if (cell[0] == '#')
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       std::stod(cell.substr(1)), nullptr);
            else
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), cell.c_str(),
                                       nullptr);
        }
    // Closing writes the file and frees the workbook; before this there is no finished workbook at
    // path.
    workbook_close(workbook);
    return UTF8ToString(path);
}

std::vector<std::string> Header()
{
    return std::vector<std::string>(std::begin(kTitles), std::end(kTitles));
}

std::wstring Wide(const std::string& path)
{
    return UTF8ToString(path);
}

class ImportTest : public lumora_test::DataFixture {
protected:
    // A fixed locale with a decimal point keeps numbers stored as text independent of the
    // machine's settings; TearDown puts back the one saved at construction.
    void SetUp() override { SetUserLocale("en_US"); }
    void TearDown() override { SetUserLocale(saved); }

    // The database of a previous import, which a failed one must keep.
    void LoadPrevious()
    {
        plugin.database.rows = {DataRow()};
        plugin.database.rows[0].elementIFC = L"IfcPrevious";
        plugin.database.fileName = L"/data/previous.xlsx";
    }
    void ExpectPrevious()
    {
        // ASSERT returns from this helper, not from the calling test; it keeps rows[0] from being
        // read when there is no row.
        ASSERT_EQ(plugin.database.rows.size(), 1u);
        EXPECT_EQ(plugin.database.rows[0].elementIFC, L"IfcPrevious");
        EXPECT_EQ(plugin.database.fileName, L"/data/previous.xlsx");
    }
    std::string RunOn(const std::wstring& file)
    {
        // One file is queued for one dialog: if the import opens a second dialog, that one finds
        // no answer and counts as cancelled.
        host.QueueOpenFile({file});
        Import(plugin, plugin.database).Run();
        return Dump(plugin.database);
    }
    std::string Invalid() { return UTF8Encode(Text("import.invalid_format")); }

    const UserLocale saved = GetUserLocale();
};

// Lines in the format of Dump. The fifth field is the unit code: 0 for u, 1 for m, 2 for m2, 3 for
// m3.
const char* const kSampleRows =
    "IfcWall|Exterior wall|21.10.10|EF_25_10_25|2|Clay brick cavity wall, 300 mm, mineral wool|0.095|0.42|820|165\n"
    "IfcWall|Interior wall|21.20.10|EF_25_30_30|2|Gypsum board partition on metal studs, 100 mm|0.021|0.06|195|52.5\n"
    "IfcWall|Concrete wall|21.10.20|EF_25_10_30|3|Reinforced concrete wall C30/37|0.32|1.65|2150|310\n"
    "IfcSlab|Floor slab|23.10.10|EF_30_20_25|3|Reinforced concrete floor slab C25/30|0.305|1.55|2050|285\n"
    "IfcSlab|Roof slab|27.10.10|EF_30_10_30|2|Timber roof deck with insulation, 250 mm|0.042|0.18|480|118\n"
    "IfcSlab|Ground slab|23.10.20|EF_30_20_10|2|Ground bearing slab 200 mm on hardcore|0.071|0.33|610|96\n"
    "IfcDoor|Interior door|31.20.10|Pr_30_59_24_36|0|Timber flush door 826 x 2040 mm|0.038|0.45|620|285\n"
    "IfcDoor|Exterior door|31.10.10|Pr_30_59_24_29|0|Insulated steel entrance door|0.115|1.2|1650|1250\n"
    "IfcWindow|Window glazing|31.30.10|Pr_30_59_98_95|2|Triple glazing unit, argon filled|0.055|0.3|960|420\n"
    "IfcWindow|Window frame|31.30.20|Pr_30_59_98_30|1|Aluminium frame profile, thermally broken|0.012|0.08|290|78.5\n"
    "IfcWindow|Window sill|31.30.30|Pr_30_59_98_80|1|Precast concrete sill 150 mm|0.009|0.05|85|42\n";

// The shipped sample (written by openpyxl) and the same database written in
// LibreOffice's way give the same rows.
TEST_F(ImportTest, SampleDatabaseImportsAlikeFromEveryWriter)
{
    for (const char* file : {"samples/lumora_database.xlsx", "tests/data/workbooks/database_libreoffice.xlsx"}) {
        SCOPED_TRACE(file);
        ClearLog();
        const std::wstring path = Wide(testxlsx::SourcePath(file));
        EXPECT_EQ(RunOn(path), kSampleRows);
        EXPECT_EQ(plugin.database.fileName, path);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(host.dialogs.openFilter, Text("open_xlsx_filter"));
        // If the key had no text, both sides above could be empty and equal.
        EXPECT_FALSE(host.dialogs.openFilter.empty());
    }
}

TEST_F(ImportTest, FindsColumnsByTitleIgnoringCaseAndWhiteSpace)
{
    // Titles out of order, in other case and spacing; an unknown column in
    // between; element in column A.
    const Grid grid = {
        {"caption"},
        {"  element\tifc ", "extra", "budget  REF.", "b c c a", "CLASS\nLUMORA", "uniclass", "unit   of ref.",
         "Description ", "co2 ref.", "h2o ref.", "energy ref."},
        {"IfcWall", "x", "#165", "21.10.10", "Exterior wall", "EF_25", "m2", "Brick", "#0.095", "#0.42", "#820"},
    };
    // The row comes out in field order whatever the column order: budget 165 stands third in the
    // sheet and last here.
    EXPECT_EQ(RunOn(Workbook("case", grid)), "IfcWall|Exterior wall|21.10.10|EF_25|2|Brick|0.095|0.42|820|165\n");
}

TEST_F(ImportTest, EqualTitlesTakeTheRightMostColumn)
{
    // Element IFC stands in A and D, BCCA in B and F, Class Lumora in C and E; D, F and E win.
    const Grid grid = {
        {},
        {"Element IFC", "BCCA", "Class Lumora", "Element IFC", "Class Lumora", "BCCA"},
        {"IfcLeft", "left", "Left class", "IfcRight", "Right class", "right"},
    };
    EXPECT_EQ(RunOn(Workbook("duplicates", grid)), "IfcRight|Right class|right||0||0|0|0|0\n");
}

TEST_F(ImportTest, ReadsLinesByTheirRules)
{
    std::vector<std::string> header = Header();
    const Grid grid = {
        {"Lumora database"},
        header,
        {"Walls"},                                           // no BCCA: a heading
        {"IfcWall", "Exterior", "21.1", "U1", "M2", "d", "#1"},
        {"", "Interior", "21.2", "U2", " m2", "", "0,5"},  // blank element repeats
        {"IfcSkipped", "filled", "", "U3", "m", "d", "#9"},  // no BCCA: skipped, not inherited
        {"", "Concrete", "21.3", "U4", "m\xC2\xB2", "", "abc"},
        {"", "Beam", "21.4", "", "metre", "", "#1E-7"},
        {"IfcDoor", "Door", "#31", "", "U", "", "", "#0.5", "#7", "#12.5"},
    };
    // Unit texts match regardless of case but not with a leading blank: "M2" gives 2, " m2" gives
    // 0, and so does an unknown text such as "metre". "0,5" and "abc" are no numbers in this
    // locale and give 0. The blank element of Concrete takes IfcWall from the last line kept, not
    // IfcSkipped, and the number 31 becomes the text "31".
    EXPECT_EQ(RunOn(Workbook("lines", grid)),
              "IfcWall|Exterior|21.1|U1|2|d|1|0|0|0\n"
              "IfcWall|Interior|21.2|U2|0||0|0|0|0\n"
              "IfcWall|Concrete|21.3|U4|0||0|0|0|0\n"
              "IfcWall|Beam|21.4||0||1e-07|0|0|0\n"
              "IfcDoor|Door|31||0||0|0.5|7|12.5\n");
}

TEST_F(ImportTest, NumbersAsTextFollowTheUserLocale)
{
    const Grid grid = {{}, Header(), {"IfcWall", "c", "21.1", "u", "m2", "d", "0,095", "1.5", " 2,5 ", "#3"}};
    const std::wstring file = Workbook("locale", grid);
    EXPECT_EQ(RunOn(file), "IfcWall|c|21.1|u|2|d|0|1.5|0|3\n");
    // The same file is read again, so the locale makes the difference: "0,095" turns from 0 into
    // 0.095 and "1.5" from 1.5 into 0. The last cell is a real number and stays 3.
    UserLocale comma = GetUserLocale();
    comma.name = "pl_PL";
    comma.decimal_separator = L',';
    SetUserLocale(comma);
    EXPECT_EQ(RunOn(file), "IfcWall|c|21.1|u|2|d|0.095|0|2.5|3\n");
}

// A title that matches no column leaves its field empty, not column A.
TEST_F(ImportTest, MissingTitlesLeaveTheirFieldsEmpty)
{
    // BCCA has to be there, since a line without it is skipped; Class Lumora and the other absent
    // titles give empty texts and zeros.
    const Grid grid = {{}, {"Element IFC", "BCCA", "CO2 ref."}, {"IfcWall", "21.1", "#2"}};
    EXPECT_EQ(RunOn(Workbook("missing", grid)), "IfcWall||21.1||0||2|0|0|0\n");
}

// A workbook that yields no line keeps the database it would replace and
// says so: nothing below the titles, or no BCCA title (every line skipped).
TEST_F(ImportTest, WorkbookWithoutLinesKeepsTheDatabaseAndSaysSo)
{
    const std::vector<std::string> noBcca = {"Element IFC", "Class Lumora", "Uniclass"};
    const std::wstring files[] = {
        Workbook("empty", {{}, Header()}),
        Workbook("no-bcca-title", {{}, noBcca, {"IfcWall", "c", "U1"}}),
    };
    for (const std::wstring& file : files) {
        ClearLog();
        LoadPrevious();
        RunOn(file);
        ExpectPrevious();
        EXPECT_EQ(Messages(), std::vector<std::string>{"lumora | " + UTF8Encode(Text("import.no_rows")) + " | 16"});
    }
}

TEST_F(ImportTest, CancelledDialogChangesNothing)
{
    LoadPrevious();
    Import(plugin, plugin.database).Run();
    ExpectPrevious();
    // The call list ends with the dialog: after a cancel there is no message box and no other host
    // call.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"get_text", "set_open_dialog_params", "open_file_dialog"}));
}

// Titles in the first row are not a header: the question comes, and No
// keeps the previous database; Yes starts a new import whose result stands.
TEST_F(ImportTest, HeaderInFirstRowAsksForAnotherFile)
{
    const std::wstring wrong = Workbook("first-row", {Header(), {"IfcWall", "c", "21.1"}});
    const std::wstring right = Workbook("right", {{}, Header(), {"IfcSlab", "c", "23.1"}});
    const std::string question = "lumora | " + Invalid() + " | 36";

    LoadPrevious();
    host.QueueMessageBoxAnswer(teskar::MessageBoxNo);
    RunOn(wrong);
    ExpectPrevious();
    EXPECT_EQ(Messages(), std::vector<std::string>{question});

    ClearLog();
    // Answers are used in order: the wrong file, Yes to the question, then the right file in the
    // dialog of the new import.
    host.QueueOpenFile({wrong});
    host.QueueMessageBoxAnswer(teskar::MessageBoxYes);
    host.QueueOpenFile({right});
    Import(plugin, plugin.database).Run();
    // What the first import holds must not overwrite the rows and file name of the second.
    EXPECT_EQ(Dump(plugin.database), "IfcSlab|c|23.1||0||0|0|0|0\n");
    EXPECT_EQ(plugin.database.fileName, right);
    EXPECT_EQ(host.log.Count("open_file_dialog"), 2u);

    // Yes, then a cancelled dialog: the previous database stays.
    ClearLog();
    LoadPrevious();
    host.QueueMessageBoxAnswer(teskar::MessageBoxYes);
    RunOn(wrong);
    ExpectPrevious();
    EXPECT_EQ(host.log.Count("open_file_dialog"), 2u);
}

TEST_F(ImportTest, LineWithoutElementFailsAndKeepsTheDatabase)
{
    LoadPrevious();
    // A blank element repeats the one above, but the first line has none to repeat, so the whole
    // import fails, with an error box and no question.
    RunOn(Workbook("no-element", {{}, Header(), {"", "c", "21.1"}}));
    ExpectPrevious();
    EXPECT_EQ(Messages(), std::vector<std::string>{"lumora | " + Invalid() + " | 16"});
}

// Files that are no readable workbook: a clear message, the database as it was.
TEST_F(ImportTest, BadWorkbooksAreReportedAndKeepTheDatabase)
{
    // A zip archive keeps its directory at the end, so the first two thirds of this workbook can
    // no longer be opened as one.
    const std::string sample = testxlsx::ReadFile(testxlsx::SourcePath("samples/lumora_database.xlsx"));
    testxlsx::Parts noSheet = testxlsx::MinimalParts("");
    testxlsx::SetPart(noSheet, "xl/workbook.xml", "<workbook><sheets/></workbook>");
    // The c element is not closed before its row ends, which breaks the XML.
    testxlsx::Parts malformed = testxlsx::MinimalParts("<row r=\"2\"><c r=\"A2\"><v>1</v></row>");
    struct Case {
        const char* name;
        std::string bytes;
        const char* detail;
    };
    const Case cases[] = {
        {"not-a-zip", "Element IFC;BCCA\n", "not an .xlsx workbook"},
        {"truncated", sample.substr(0, sample.size() * 2 / 3), "not an .xlsx workbook"},
        {"no-sheet", testxlsx::Zip(noSheet), "holds no worksheet"},
        {"malformed", testxlsx::Zip(malformed), "not well-formed XML"},
        {"zero-bytes", "", "The file is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        LoadPrevious();
        const std::string path = testxlsx::TempPath(std::string(c.name) + ".xlsx");
        testxlsx::WriteFile(path, c.bytes);
        RunOn(Wide(path));
        ExpectPrevious();
        const std::vector<std::string> boxes = Messages();
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 tests for a prefix: the general text comes first, then a blank
        // line and the reader's detail.
        EXPECT_EQ(boxes[0].rfind("lumora | " + Invalid() + "\n\n", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(c.detail), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[0].substr(boxes[0].size() - 5), " | 16");
    }
}

// A database line the reader cannot take whole (a description of a million
// characters, a code in bytes that are not UTF-8) fails the import with the
// cell named, before any line reaches the database.
TEST_F(ImportTest, CellsTheReaderRefusesAreNamedAndKeepTheDatabase)
{
    auto workbook = [](const std::string& name, const std::string& description) {
        std::string header = "<row r=\"2\">";
        // These header cells carry no reference and count from column A in order, while the cells
        // of row 3 name A3, C3 and F3 because they skip columns.
        for (size_t c = 0; c < std::size(kTitles); ++c)
            header += "<c t=\"inlineStr\"><is><t>" + kTitles[c] + "</t></is></c>";
        header += "</row>";
        const std::string line = "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>IfcWall</t></is></c>"
                                 "<c r=\"C3\" t=\"inlineStr\"><is><t>21.10</t></is></c>"
                                 "<c r=\"F3\" t=\"inlineStr\"><is><t>" + description + "</t></is></c></row>";
        const std::string path = testxlsx::TempPath(name + ".xlsx");
        testxlsx::WriteFile(path, testxlsx::Zip(testxlsx::MinimalParts(header + line)));
        return Wide(path);
    };
    struct Case {
        const char* name;
        std::string description;
        const char* detail;
    };
    // 0xE9 opens a three-byte sequence in UTF-8, and neither the t nor the < behind it is a
    // continuation byte.
    const Case cases[] = {
        {"long-cell", std::string(1000000, 'x'), "Cell F3 of the worksheet"},
        {"latin1-cell", "Brick \xE9t\xE9", "not valid UTF-8, in cell F3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        LoadPrevious();
        RunOn(workbook(c.name, c.description));
        ExpectPrevious();
        const std::vector<std::string> boxes = Messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.detail), std::string::npos) << boxes[0].substr(0, 300);
    }
    // A short description from the same builder imports, so the failures above come from the
    // description alone.
    EXPECT_EQ(RunOn(workbook("short-cell", "Brick")), "IfcWall||21.10||0|Brick|0|0|0|0\n");
}

// Running out of memory reads as the import's failure with the reader's
// detail, never as a bare "std::bad_alloc", and keeps the database.
TEST_F(ImportTest, OutOfMemoryIsTheImportsFailure)
{
    Grid grid{{}, Header()};
    for (int r = 0; r < 20000; ++r)
        grid.push_back({"IfcWall", "Wall " + std::to_string(r), "21." + std::to_string(r)});
    const std::wstring file = Workbook("large", grid);
    LoadPrevious();
    // Armed around the import alone, after the file is written. Requests below 1 MiB still
    // succeed, which leaves memory for the message itself.
    g_failFrom = 1024 * 1024;
    RunOn(file);
    g_failFrom = 0;
    ExpectPrevious();
    const std::vector<std::string> boxes = Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("lumora | " + Invalid() + "\n\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("not enough memory to read the workbook"), std::string::npos) << boxes[0];
    RunOn(file);
    EXPECT_EQ(plugin.database.rows.size(), 20000u) << "with memory, the same workbook imports";
}

TEST_F(ImportTest, LoadThrowsForTheCallerToReport)
{
    // Load lets the exception out, where Run turns it into a message box.
    EXPECT_THROW(Import(plugin, plugin.database).Load(L"/nonexistent/file.xlsx"), EXLSReadError);
    EXPECT_THROW(Import(plugin, plugin.database).Load(Workbook("throw", {{}, Header(), {"", "c", "1"}})), Exception);
}

TEST(ImportCompareHeader, IgnoresWhiteSpaceAndCaseOnly)
{
    struct Case {
        const wchar_t* cell;
        const wchar_t* title;
        bool equal;
    };
    // White space is dropped wherever it stands, including line breaks and the no-break space, so
    // "  Element   IFC  " equals "ElementIFC"; a hyphen counts as a character. Case is ignored
    // beyond ASCII too, as the accented pair shows.
    const Case cases[] = {
        {L"Element IFC", L"Element IFC", true},
        {L"element ifc", L"ELEMENT IFC", true},
        {L"  Element   IFC  ", L"ElementIFC", true},
        {L"Element\r\nIFC", L"Element IFC ", true},
        {L"Element\u00A0IFC", L"Element IFC", true},
        {L"Element-IFC", L"Element IFC", false},
        {L"Élément", L"ÉLÉMENT", true},
        {L"", L"Element IFC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Import::CompareHeader(c.cell, c.title), c.equal) << UTF8Encode(c.cell) << " / " << UTF8Encode(c.title);
}

}  // namespace
