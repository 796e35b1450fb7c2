// Export of a tree grid to CSV and to a workbook, read back: spanning cells,
// quotes and texts beyond ASCII; the owner's own content; a failed write
// reported and the file not opened.
#include "qd/grids/grid_export.h"
#include "qd/grids/tree_grid.h"

#include "platform/vcl/classes.h"
#include "platform/vcl/forms.h"
#include "platform/win/utf8.h"
#include "platform/xls/xls_writer.h"
#include "qd/code_page.h"
#include "qd/message_dialog.h"
#include "tests/support/ui_support.h"
#include "modal_support.h"
#include "tests/support/workbook_readback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

// The shell's opener program (its header cannot be seen with the window calls).
void shell_set_open_program(const std::string& program);

namespace {

// A tree node that carries the texts the grid shows. The tree links are raw pointers and own
// nothing; the fixture's nodes vector owns the objects, so a node has to be unlinked before it is
// destroyed.
struct Named : Smp_Node {
    Named(std::wstring n, std::wstring v, bool s) : name(std::move(n)), value(std::move(v)), spans(s) {}
    std::wstring name, value;
    bool spans; // the name spans into the value column
    bool whole_row = false; // one text across the row
};

// The index in this table is the colId that the OnCellData handler tests, so reordering the
// columns means changing the handler too. The mark column has an empty caption: it is missing from
// the expected CSV lines but takes column A in the workbook, which puts Name in column B.
const GRID_COLUMN kColumns[4] = {
    {"Mark", L"", nullptr, 20, false},
    {"Name", L"Name", nullptr, 120, false},
    {"Value", L"Value", nullptr, 60, false},
    {"Note", L"Note", nullptr, 60, false},
};

// Reads bytes in binary mode, so line ends and a byte-order mark are compared exactly as written.
// A file that cannot be opened gives an empty string, which makes the comparison fail rather than
// the read.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string utf8(const std::wstring& text) { return win::ToUtf8(text); }

using grid_test::when_modal;

struct GridExport : ::testing::Test {
    TForm* form = nullptr;
    QD_tree_grid* grid = nullptr;
    INIT_GRID init{4, 2, -1, 1, 1, "Export", 1, 0};
    std::vector<std::unique_ptr<Named>> nodes;
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    std::string folder = std::filesystem::temp_directory_path().string() + "/lumora_grid_export_" +
                         std::to_string(::getpid());

    void SetUp() override
    {
        ui_test::ensure_application();
        std::filesystem::create_directories(folder);
        // a (a1, a2), b, w: a's name spans the value column (which has a
        // text of its own), b's the value and the note column; w shows one
        // text across its row.
        nodes.push_back(std::make_unique<Named>(L"Zażółć \"gęślą\" jaźń; x", L"under the span", true));
        nodes.push_back(std::make_unique<Named>(L"a1", L"12.5", false));
        nodes.push_back(std::make_unique<Named>(L"a2", L"12a", false));
        nodes.push_back(std::make_unique<Named>(L"b", L"", true));
        nodes.push_back(std::make_unique<Named>(L"w", L"", false));
        nodes[4]->whole_row = true;
        nodes[0]->append_child(nodes[1].get());
        nodes[0]->append_child(nodes[2].get());
        nodes[0]->append_sibling(nodes[3].get());
        nodes[3]->append_sibling(nodes[4].get());
        // Without the expansion a1 and a2 would have no rows. With the heading as row 0 the order
        // is a, a1, a2, b, w in rows 1 to 5, and the row numbers in the tests count on it.
        nodes[0]->set_expanded(true);
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(320, 200);
        grid = new QD_tree_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 320, 200);
        // Colours, state and format not set here stay as the grid prepared them, so the mark
        // column is left alone. The value cell spans only while the node is named exactly "b"; a
        // test that renames that node also ends its second span.
        grid->OnCellData = [](TObject*, GridCellData& cell) {
            auto* node = static_cast<Named*>(cell.item);
            if (!node)
                return;
            if (node->whole_row) {
                cell.set_whole_row_text(L"Brak danych");
                return;
            }
            if (cell.colId == 1) {
                cell.text = node->name;
                if (node->spans)
                    cell.set_state(gcsSpanning);
            } else if (cell.colId == 2) {
                cell.text = node->value;
                cell.set_text_format(DT_RIGHT);
                if (node->spans && node->name == L"b")
                    cell.set_state(gcsSpanning);
            } else if (cell.colId == 3) {
                // The note of a2 looks like a formula on purpose: the CSV must put an apostrophe
                // before it.
                cell.text = node->name == L"a1" ? L"n1" : node->name == L"a2" ? L"=1+2" : L"";
            }
        };
        form->Show();
        grid->init_grid(&init, kColumns, nodes[0].get(), false);
        ui_test::process_events();
    }
    void TearDown() override
    {
        // The form owns the grid and must go first, since the grid still points at the nodes. The
        // nodes are then unlinked from last to first, so that a2 and a1 leave the tree before
        // their parent a.
        delete form;
        ui_test::process_events();
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            (*it)->unlink();
        std::filesystem::remove_all(folder);
    }
};

} // namespace

// A spanning cell keeps its text and the cells it covers are empty, as in
// the workbook's merged ranges.
TEST_F(GridExport, CsvDoublesQuotesKeepsSpanningTextsOnceAndTheirCharacters)
{
    // One line per grid row, each field quoted and followed by a semicolon, the last one too. The
    // value "under the span" must not appear, because a's name covers that cell, and the quotes
    // inside the name are doubled.
    const std::wstring lines[] = {
        L"\"Name\";\"Value\";\"Note\";",
        L"\"Zażółć \"\"gęślą\"\" jaźń; x\";\"\";\"\";",
        L"\"a1\";\"12.5\";\"n1\";",
        L"\"a2\";\"12a\";\"'=1+2\";",
        L"\"b\";\"\";\"\";",
        L"\"Brak danych\";\"\";\"\";",
    };
    const std::string path = folder + "/grid.csv";
    ASSERT_TRUE(grid->ExportToCsv(w1250_to_wide(path)));
    std::string expected;
    for (const std::wstring& line : lines)
        expected += wide_to_w1250(line) + "\r\n";
    EXPECT_EQ(read_file(path), expected) << "in the system's code page";

    // A text the code page cannot hold makes the whole file UTF-8.
    nodes[3]->name = L"日本 b";
    ASSERT_TRUE(grid->ExportToCsv(w1250_to_wide(path)));
    // These three bytes are the UTF-8 byte-order mark. The code page version starts without one,
    // so they tell a reader which encoding follows.
    expected = "\xEF\xBB\xBF";
    // Index 4 is b's line, the one whose text changed. The others hold the same texts as before
    // but are now expected in UTF-8. The lost span of b's value cell does not show, as its note is
    // empty.
    for (const std::wstring& line : lines)
        expected += utf8(line == lines[4] ? L"\"日本 b\";\"\";\"\";" : line) + "\r\n";
    EXPECT_EQ(read_file(path), expected);

    // The owner may give the lines itself.
    grid->OnExportCsv = [](TObject*, TStringList* list) { list->Add(L"own"); };
    ASSERT_TRUE(grid->ExportToCsv(w1250_to_wide(path)));
    // Neither headings nor a byte-order mark are expected, although b still has its Japanese name:
    // the encoding follows the lines the owner gave, not the grid's contents.
    EXPECT_EQ(read_file(path), "own\r\n");
}

TEST_F(GridExport, WorkbookReadsBackWithMergesNumbersAndTexts)
{
    const std::string path = folder + "/grid.xlsx";
    ASSERT_TRUE(grid->ExportToXls(w1250_to_wide(path)));
    lumora_test::Workbook book = lumora_test::ReadBack(path);
    // Every shown column is a sheet column, the mark column included.
    struct Expect {
        int row, col;
        std::string value;
    } cells[] = {
        {0, 1, "Name"},   {0, 2, "Value"}, {1, 1, utf8(L"Zażółć \"gęślą\" jaźń; x")},
        {2, 1, "a1"},     {2, 2, "12.5"},  {2, 3, "n1"},
        {3, 2, "12a"},    {4, 1, "b"},
    };
    for (const Expect& e : cells)
        EXPECT_EQ(book.Value(0, e.row, e.col), e.value) << e.row << "," << e.col;
    // Field 0 is the cell's type, "n" for a number and "s" for a text. Both value cells are
    // right-aligned, so the alignment alone does not make a number; the whole text has to read as
    // one.
    EXPECT_EQ(lumora_test::Field(book.Cell(0, 2, 2), 0), "n") << "a right-aligned number is a number";
    EXPECT_EQ(lumora_test::Field(book.Cell(0, 3, 2), 0), "s") << "12a stays a text";
    // The name of b covers B5:C5 and its value covers C5:D5; they share column C and join into
    // B5:D5. The text of w covers its whole row, the mark column included, hence A6:D6.
    EXPECT_EQ(book.merges, (std::vector<std::string>{"0 A6:D6", "0 B2:C2", "0 B5:D5"}))
        << "b spans two cells in a row: one range over three columns";
    EXPECT_EQ(lumora_test::Field(book.Cell(0, 2, 1), 4), "thin:000000/thin:000000/thin:000000/thin:000000");
}

// The workbook keeps the grid's look: row heights, alignment, the cell's
// font (name, size, character set, styles) and colours, thin borders.
TEST_F(GridExport, WorkbookKeepsRowHeightsAlignmentFontsAndColours)
{
    // The text element of cell type 9 draws with font 3: here an underlined
    // serif font of another character set.
    TFont serif;
    serif.SetName(L"Liberation Serif");
    serif.SetSize(12);
    serif.SetCharset(204);
    serif.SetStyle(TFontStyles{} << fsUnderline);
    QD_FONT* original = grid->FontTable();
    // Copying the whole table lets one entry change while the others keep their fonts. The copy
    // and the serif font are locals that the grid reads through pointers, so the original table
    // has to be put back before this test ends.
    std::vector<QD_FONT> fonts(original, original + QD_common_grid::fontCount);
    fonts[3] = QD_FONT{&serif, 16, 7};
    grid->SetFontTable(fonts.data());
    auto owner = grid->OnCellData;
    // The fixture's handler runs first and this one adds to its result. That is why a1's value is
    // still right-aligned below, though only DT_BOTTOM is set here.
    grid->OnCellData = [owner](TObject* sender, GridCellData& cell) {
        owner(sender, cell);
        auto* node = static_cast<Named*>(cell.item);
        if (!node)
            return;
        if (node->name == L"a1") {
            switch (cell.colId) {
            case 1:
                cell.set_text_format(DT_VCENTER);
                cell.set_state(gcsBold);
                cell.textColor = static_cast<TColor>(0x123456);
                cell.backColor = static_cast<TColor>(0xABCDEF);
                break;
            case 2:
                cell.set_text_format(DT_BOTTOM);
                cell.set_state(gcsItalic | gcsError);
                break;
            case 3:
                cell.set_state(gcsStrikeOut);
                cell.clear_text_format(DT_WORDBREAK);
                break;
            }
        } else if (node->name == L"a2" && cell.colId == 1) {
            cell.cellType = 9;
        } else if (node->name == L"b" && cell.colId == 3) {
            cell.text = L"one\ntwo\nthree";
        }
    };
    grid->ForceRedraw(true);
    ui_test::process_events();
    const std::string path = folder + "/look.xlsx";
    ASSERT_TRUE(grid->ExportToXls(w1250_to_wide(path)));
    grid->SetFontTable(original);
    lumora_test::Workbook book = lumora_test::ReadBack(path);

    struct Expect {
        int row, col;
        // The parts are vertical and horizontal alignment, wrapping, font size, character set,
        // italic, underline and strike-out, then the font name. Clearing DT_WORDBREAK on a1's
        // note, for example, turns the third part from 1 to 0.
        std::string style;
    } styles[] = {
        {2, 1, "center left 1 8 238 0 - 0 | Tahoma"},
        {2, 2, "- right 1 8 238 1 - 0 | Tahoma"},  // bottom: the workbook's default
        {2, 3, "top left 0 8 238 0 - 1 | Tahoma"},
        {3, 1, "top left 1 12 204 0 single 0 | Liberation Serif"},
    };
    for (const Expect& e : styles)
        EXPECT_EQ(book.Style(0, e.row, e.col), e.style) << e.row << "," << e.col;
    const std::string bold = book.Cell(0, 2, 1);
    // A TColor keeps red in its lowest byte, so the bytes come out reversed: the background
    // 0xABCDEF is written as EFCDAB and the text colour 0x123456 as 563412.
    EXPECT_EQ(lumora_test::Field(bold, 1) + " " + lumora_test::Field(bold, 2) + " " + lumora_test::Field(bold, 3),
              "EFCDAB 563412 1")
        << "fill and font colour as RGB, bold";
    // ColorToRGB turns a possible system colour into real components before they are printed red
    // first. Six digits and the terminator fit the eight-byte buffer.
    const auto error = static_cast<std::uint32_t>(ColorToRGB(grid->Colors()->ErrorColor()));
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", error & 0xFF, (error >> 8) & 0xFF, (error >> 16) & 0xFF);
    EXPECT_EQ(lumora_test::Field(book.Cell(0, 2, 2), 2), rgb) << "the error colour";
    EXPECT_EQ(lumora_test::Field(book.Cell(0, 2, 3), 4), "thin:000000/thin:000000/thin:000000/thin:000000");

    // Grid heights are pixels and sheet heights are points. At 96 pixels and 72 points to the inch
    // the factor is 0.75, so 20 pixels make 15 points.
    for (int row = 0; row < grid->RowCount(); ++row)
        EXPECT_EQ(book.heights[std::make_pair(0, row)], grid->RowHeights(row) * 0.75) << "row " << row;
    EXPECT_GT(grid->RowHeights(4), grid->RowHeights(3)) << "three lines make a taller row";
}

TEST(GridExportCsv, FieldsThatASpreadsheetWouldRunAreWrittenAsText)
{
    // A leading =, @, + or - gets an apostrophe unless the whole text is a signed number with a
    // point or a comma. "-3.5" stays as it is, but "-3." has no digit after the point and is
    // marked. An equals sign further in, as in "a=b", does no harm.
    const struct {
        const wchar_t* text;
        const wchar_t* field;
    } cases[] = {
        {L"=1+2", L"\"'=1+2\""},         {L"@SUM(A1)", L"\"'@SUM(A1)\""},
        {L"+A1", L"\"'+A1\""},           {L"-2+3", L"\"'-2+3\""},
        {L"-", L"\"'-\""},               {L"=\"x\"", L"\"'=\"\"x\"\"\""},
        {L"-3.5", L"\"-3.5\""},          {L"-1,25", L"\"-1,25\""},
        {L"+7", L"\"+7\""},              {L"12", L"\"12\""},
        {L"a=b", L"\"a=b\""},            {L"", L"\"\""},
        {L"-3.", L"\"'-3.\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid_csv_field(c.text), c.field) << utf8(c.text);
}

// The file is written beside the target under a new name and renamed over
// it; a link planted where a temporary file might go is never written
// through, and a failed write leaves the old file and no temporary file.
TEST_F(GridExport, CsvReplacesTheTargetWholeAndNeverWritesThroughALink)
{
    const std::string path = folder + "/grid.csv";
    const std::string victim = folder + "/victim";
    { std::ofstream(victim) << "keep"; }
    { std::ofstream(path) << "old"; }
    // Mode 0640 differs from the usual mode of a new file, so the check below notices a
    // replacement that did not take over the old permissions.
    chmod(path.c_str(), 0640);
    // A writer that simply opened the target's name with ".tmp" added would follow this link and
    // overwrite victim.
    std::filesystem::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(grid->ExportToCsv(w1250_to_wide(path)));
    EXPECT_EQ(read_file(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_file(path).substr(0, 8), "\"Name\";\"");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read)
        << "a replaced file keeps its permissions";
    // Sorted because a directory iterator gives names in no fixed order. Comparing the full list
    // shows up a leftover temporary file whatever its name is.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(listing(), (std::vector<std::string>{"grid.csv", "grid.csv.tmp", "victim"}));

    // A target the file cannot replace (a folder): reported with the cause,
    // and nothing is left behind.
    const std::string taken = folder + "/taken.csv";
    std::filesystem::create_directory(taken);
    std::wstring reported;
    // Has to be set before the export, which does not return until its message box is closed. The
    // timer polls inside the modal loop, keeps the text and closes the box.
    when_modal([&](TCustomForm* box) {
        reported = static_cast<Tdlg_message*>(box)->message_text;
        box->SetModalResult(mrOk);
    });
    EXPECT_FALSE(grid->ExportToCsv(w1250_to_wide(taken)));
    EXPECT_NE(reported.find(L"Is a directory"), std::wstring::npos) << utf8(reported);
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ(listing(), (std::vector<std::string>{"grid.csv", "grid.csv.tmp", "taken.csv", "victim"}));
}

TEST(GridExportMerges, AdjacentSpansJoinIntoOneRange)
{
    std::vector<MergedCell> list;
    // Columns 0-1, 1-2 and 2-3 of row 4 each share a column with the range so far, which grows to
    // 0-2 and then to 0-3.
    for (int c = 0; c < 3; ++c)
        GridToXlsExporter::merge_into(list, MergedCell{c, 4, c + 1, 4});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].col1, 0);
    EXPECT_EQ(list[0].col2, 3);
    GridToXlsExporter::merge_into(list, MergedCell{1, 4, 2, 4});
    EXPECT_EQ(list.size(), 1u) << "a contained range changes nothing";
    GridToXlsExporter::merge_into(list, MergedCell{0, 6, 1, 6});
    EXPECT_EQ(list.size(), 2u) << "another row is another range";
}

TEST(GridExportNumbers, RightAlignedTextsThatReadAsNumbers)
{
    struct Case {
        const wchar_t* text;
        bool number;
        double value;
    } cases[] = {{L"12.5", true, 12.5}, {L"1,234.5", true, 1234.5}, {L"\u00A0-3 ", true, -3},
                 {L"12a", false, 0},    {L"", false, 0}};
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(grid_text_to_number(c.text, value), c.number) << std::string(c.text, c.text + std::wcslen(c.text));
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

// From the header menu: the dialog's choice, the written file opened; a
// write that fails is reported and nothing is opened.
TEST_F(GridExport, MenuExportOpensTheWrittenFileAndReportsAFailedWrite)
{
    const std::string opener = folder + "/opener";
    {
        std::ofstream script(opener);
        // The script stores its first argument in a side file and then renames it, so the waiting
        // loop below never sees the result half written.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n";
    }
    chmod(opener.c_str(), 0755);
    shell_set_open_program(opener);
    QD_save_dialog dialog(nullptr);
    // SaveDialog is shared by the whole class and now points at a local object, so it must be
    // cleared before this test returns.
    QD_column_grid::SaveDialog = &dialog;
    std::string chosen = folder + "/menu.csv";
    TOpenDialog::SetTestAnswer([&](TOpenDialog& d) {
        EXPECT_EQ(d.FileName(), L"Export");
        d.SetFileName(w1250_to_wide(chosen));
        d.SetFilterIndex(2);
        return true;
    });
    // The answer is prepared before the click, because the click opens the popup menu, and the
    // menu item leads on to the save dialog.
    ui_test::answer_popup(L"Eksportuj zawartość do pliku");
    ui_test::click(grid, 3, 3);
    ui_test::process_events();
    // The opener is a separate process, so its result is polled for, up to 200 times 10 ms, or
    // about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(opener + ".out"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_file(opener + ".out"), chosen);
    EXPECT_EQ(read_file(chosen).substr(0, 8), "\"Name\";\"");
    // Removed so that finding the file after the second export could only mean that the opener had
    // run again.
    std::filesystem::remove(opener + ".out");

    // A workbook into a folder that does not exist.
    chosen = folder + "/missing/menu.xlsx";
    std::wstring reported;
    when_modal([&](TCustomForm* box) {
        reported = static_cast<Tdlg_message*>(box)->message_text;
        box->SetModalResult(mrOk);
    });
    TOpenDialog::SetTestAnswer([&](TOpenDialog& d) {
        d.SetFileName(w1250_to_wide(chosen));
        d.SetFilterIndex(1);
        return true;
    });
    ui_test::answer_popup(L"Eksportuj zawartość do pliku");
    ui_test::click(grid, 3, 3);
    ui_test::process_events();
    // There is no event to wait for when nothing should happen; the pause gives an opener started
    // by mistake time to leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(reported.rfind(L"Nie można zapisać pliku. Plik może być używany przez inny program.", 0), 0u)
        << std::string(reported.begin(), reported.end());
    // The fixed message is 66 characters long, so more than 70 means that further text was added
    // to it.
    EXPECT_GT(reported.size(), 70u) << "the cause follows";
    EXPECT_FALSE(std::filesystem::exists(opener + ".out")) << "a file not written is not opened";
    TOpenDialog::SetTestAnswer(nullptr);
    QD_column_grid::SaveDialog = nullptr;
    shell_set_open_program("xdg-open");
}
