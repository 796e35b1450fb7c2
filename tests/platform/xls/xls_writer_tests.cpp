// The workbook write subset, read back with openpyxl: values, styles and
// their sharing, merges, outline levels, sheet names and file errors.
#include "platform/xls/xls_writer.h"

#include "platform/win/utf8.h"

#include "tests/support/workbook_readback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace {

using lumora_test::Field;
using lumora_test::ReadBack;
using lumora_test::Workbook;

// Googletest builds a fresh fixture object for each test, so a test starts with an empty folder
// and leaves nothing behind. The process id in the folder name keeps test processes that run at
// the same time out of each other's files.
class XlsWriter : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Points the document at the fixture's file, overriding a Filename set earlier, and replaces
    // what is there. A test that wants two results must read the first one back before the second
    // write, since both share the path.
    Workbook Write(xlsw::Document& document)
    {
        document.Filename = path.wstring();
        document.Write();
        return ReadBack(path.string());
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("xls_writer_" + std::to_string(::getpid()));
    // Built from folder, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::filesystem::path path = folder / "book.xlsx";
};

TEST_F(XlsWriter, ValuesOfEveryKind)
{
    xlsw::Document document;
    xlsw::Worksheet& sheet = document[0];
    // The writer takes column before row, while the read-back calls below take sheet, row, column.
    sheet.SetText(0, 0, L"Wände");
    sheet.SetFloat(1, 0, 2.5);
    sheet.SetBoolean(2, 0, true);
    // A day count with the time as its fraction: 46000 is 9 December 2025 and .5 is noon.
    sheet.SetDateTime(3, 0, 46000.5);
    // NaN and the infinities are expected to leave no cell at all, hence the three "(none)"
    // entries below.
    sheet.SetFloat(4, 0, std::nan(""));
    sheet.SetFloat(5, 0, std::numeric_limits<double>::infinity());
    sheet.SetFloat(6, 0, -std::numeric_limits<double>::infinity());
    // The same cell is set twice with different kinds; the later number must replace both the text
    // and its type.
    sheet.SetText(7, 0, L"replaced");
    sheet.SetFloat(7, 0, 7);
    sheet.SetHyperlink(0, 1, L"teskar://C:/Models/house.ifc?L101", L"link");
    // A style set after the link must not drop it: the link's target and text are both checked at
    // the end.
    sheet.SetStyle(0, 1, xlsw::CellStyle());
    const Workbook book = Write(document);
    const char* const expected[] = {"s | Wände", "n | 2.5", "b | True", "d | 2025-12-09 12:00:00",
                                    "(none)", "(none)", "(none)", "n | 7"};
    for (int col = 0; col < 8; ++col) {
        const std::string cell = book.Cell(0, 0, col);
        // Cuts the style fields out and keeps the type and the value, so "n ... | 2.5" becomes "n
        // | 2.5". An absent cell has no " | " to find, and substr would throw on it, so it is
        // passed through whole.
        const std::string got = cell == "(none)" ? cell : Field(cell, 0) + cell.substr(cell.find(" | "));
        EXPECT_EQ(got, expected[col]) << "column " << col;
    }
    const std::string link = book.Cell(0, 1, 0);
    EXPECT_EQ(Field(link, 5), "teskar://C:/Models/house.ifc?L101");
    EXPECT_EQ(book.Value(0, 1, 0), "link");
}

// A link's target reads back with the signs a URL may not hold escaped, as
// workbooks have always had them; one longer than a workbook allows leaves
// its cell plain text.
TEST_F(XlsWriter, LinkTargetsKeepTheirSignsAndTooLongOnesStayText)
{
    // The scheme and its slashes take 9 characters, so this address is exactly 2079 long and still
    // a link. The last case adds one character and must come back as "-".
    const std::string longest = "teskar://" + std::string(2079 - 9, 'x');
    struct Case {
        std::wstring address;
        std::string target;  // "-": no link
    };
    // The signs ? & = stay as they are, and so does the non-ASCII letter; spaces, quotes, angle
    // and square brackets are escaped with lowercase hex digits. The percent sign before "#" is no
    // escape of its own and becomes %25, the "#" itself %23.
    const Case cases[] = {
        {L"teskar://C:/Models/my house.ifc?L1", "teskar://C:/Models/my%20house.ifc?L1"},
        {L"teskar://m.ifc?a=1&b=<2>\"[x]", "teskar://m.ifc?a=1&b=%3c2%3e%22%5bx%5d"},
        {L"teskar://m.ifc?100%#top", "teskar://m.ifc?100%25%23top"},
        {L"teskar://Wände.ifc?L1", "teskar://Wände.ifc?L1"},
        {win::FromUtf8(longest), longest},
        {win::FromUtf8(longest + "y"), "-"},
    };
    xlsw::Document document;
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row)
        document[0].SetHyperlink(0, row, cases[row].address, L"object " + std::to_wstring(row));
    const Workbook book = Write(document);
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Field(book.Cell(0, row, 0), 5), cases[row].target);
        // The text has to survive in all cases, including the one whose address was refused.
        EXPECT_EQ(book.Value(0, row, 0), "object " + std::to_string(row));
    }
}

TEST_F(XlsWriter, StylesAreSharedAndBlackIsWritten)
{
    xlsw::Document document;
    xlsw::Worksheet& sheet = document[0];
    xlsw::CellStyle style;
    // Zero is a real colour here, not a mark for "unset": both must read back as 000000.
    style.fill = 0x000000;
    style.font_color = 0x000000;
    style.bold = true;
    style.left = {xlsw::cbsMedium, 0x112233};
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 4; ++col) {
            sheet.SetFloat(col, row, row * col);
            sheet.SetStyle(col, row, style);
        }
    // 200 cells receive equal styles one by one, and the count must still grow by a single entry.
    EXPECT_EQ(document.StyleCount(), 2u) << "the default style and one more";
    const Workbook book = Write(document);
    // The part before the bar is compared, for the last cell filled: type, fill, font colour,
    // bold, borders with the left one first, and "-" for no link.
    EXPECT_EQ(book.Cell(0, 49, 3).substr(0, book.Cell(0, 49, 3).find(" | ")), "n 000000 000000 1 medium:112233/none/none/none -");
}

TEST_F(XlsWriter, FontsVerticalAlignmentsAndRowHeights)
{
    xlsw::Document document;
    xlsw::Worksheet& sheet = document[0];
    struct Case {
        const char* name;
        xlsw::CellStyle style;
        // The expected read-back starts with the vertical alignment; from the fourth field on come
        // size, character set, italic, underline and strike-out. The font name stands after the
        // bar because it may hold spaces, as "Liberation Serif" does.
        const char* read;
    };
    // Starts from a default style and applies one change, so a case names just what differs from
    // the defaults.
    auto with = [](auto change) {
        xlsw::CellStyle style;
        change(style);
        return style;
    };
    const Case cases[] = {
        {"defaults", with([](auto&) {}), "- - 0 11 - 0 - 0 | Calibri"},
        {"top", with([](auto& s) { s.vertical = xlsw::vaTop; }), "top - 0 11 - 0 - 0 | Calibri"},
        {"centre", with([](auto& s) { s.vertical = xlsw::vaCenter; }), "center - 0 11 - 0 - 0 | Calibri"},
        // Bottom is the workbook's default, written as no alignment.
        {"bottom", with([](auto& s) { s.vertical = xlsw::vaBottom; }), "- - 0 11 - 0 - 0 | Calibri"},
        {"font", with([](auto& s) {
             s.font_name = L"Liberation Serif";
             s.font_size = 8;
             s.font_charset = 238;
         }),
         "- - 0 8 238 0 - 0 | Liberation Serif"},
        {"styles", with([](auto& s) {
             s.italic = true;
             s.underline = true;
             s.strike_out = true;
         }),
         "- - 0 11 - 1 single 1 | Calibri"},
        {"charset alone", with([](auto& s) { s.font_charset = 204; }), "- - 0 11 204 0 - 0 | Calibri"},
    };
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        sheet.SetText(0, row, L"x");
        sheet.SetStyle(0, row, cases[row].style);
    }
    sheet.SetRowHeightPixels(1, 40);
    sheet.SetRowHeightPixels(2, 7);
    sheet.GroupRows(2, 3);  // a row with a height and a level keeps both
    EXPECT_EQ(sheet.RowHeightPixels(1), 40);
    EXPECT_EQ(sheet.RowHeightPixels(0), 20) << "the default";
    // Writing the character sets into the file keeps a replaced file's mode.
    { std::ofstream(path) << "old"; }
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    // Set explicitly, because the mode of a newly created file depends on the umask of the
    // process.
    std::filesystem::permissions(path, mode);
    const Workbook book = Write(document);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, mode);
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row)
        EXPECT_EQ(book.Style(0, row, 0), cases[row].read) << cases[row].name;
    EXPECT_EQ(book.heights.at({0, 1}), 30) << "40 pixels are 30 points";
    // The same three quarters of a point per pixel: 7 pixels give 5.25, so the fraction must not
    // be rounded away.
    EXPECT_EQ(book.heights.at({0, 2}), 5.25);
    EXPECT_EQ(book.Level(0, 2), 1);
    EXPECT_EQ(book.Level(0, 3), 1);
    // The 20 pixels reported for row 0 are a default and are not written as a height of the row.
    EXPECT_EQ(book.heights.count({0, 0}), 0u);
}

TEST_F(XlsWriter, MergesOutlineAndSheetNames)
{
    xlsw::Document document;
    // A new document already holds one sheet; removing it makes the sheets added below the whole
    // workbook.
    document.Delete(0);
    xlsw::Worksheet& first = document.Add();
    first.Name = L"Walls: [north/south]?";
    first.SummaryRowsBelow = false;
    first.SetText(1, 0, L"kept");
    first.MergeCells(1, 0, 3, 0);
    first.MergeCells(2, 2, 2, 2);  // one cell: no merge
    // Raises rows 1 to 3 to the deepest level, 7, one level per call.
    for (int level = 0; level < xlsw::MaxOutlineLevel; ++level)
        first.GroupRows(1, 3);
    first.GroupRows(4, 5);
    try {
        // Row 3 is already at 7 while row 4 is at 1. The refusal must come before row 4 is raised,
        // or the range would be left half changed.
        first.GroupRows(3, 4);
        ADD_FAILURE() << "an eighth level";
    } catch (const xlsw::EXLSWriteError& error) {
        EXPECT_EQ(error.Message(), L"Row grouping level more than 7.");
    }
    EXPECT_EQ(first.OutlineLevel(4), 1) << "a refused grouping changes no row";
    first.GroupRows(5, 2);  // an empty range
    xlsw::Worksheet& second = document.Add();
    // Once its brackets are replaced, this name differs from the first sheet's in case alone.
    // Names must be unique regardless of case, so it gets " (2)".
    second.Name = L"walls_ [north_south]_";
    xlsw::Worksheet& third = document.Add();
    // The enclosing apostrophes are dropped and the 40 letters cut to 31, the longest sheet name a
    // workbook allows.
    third.Name = L"'" + std::wstring(40, L'x') + L"'";
    document.Add();

    const Workbook book = Write(document);
    EXPECT_EQ(book.sheets, (std::vector<std::string>{"Walls_ _north_south__", "walls_ _north_south__ (2)",
                                                     std::string(31, 'x'), "Sheet4"}));
    EXPECT_EQ(book.merges, std::vector<std::string>{"0 B1:D1"});
    EXPECT_EQ(book.Value(0, 0, 1), "kept");
    EXPECT_EQ(book.summary_below.at(0), "False");
    EXPECT_EQ(book.summary_below.at(1), "True");
    std::string levels;
    for (int row = 0; row < 7; ++row)
        levels += std::to_string(book.Level(0, row));
    // Row 0 is ungrouped, rows 1 to 3 are at 7, rows 4 and 5 at 1. The reversed range 5 to 2 left
    // no trace.
    EXPECT_EQ(levels, "0777110");
}

// The smallest PNG file: one pixel.
std::string OnePixelPng()
{
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0x60, 0xF8, 0x5F, 0x0F, 0x00, 0x02, 0x87, 0x01, 0x80,
        0xEB, 0x47, 0xBA, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed because the data holds zero bytes, at which a string built from the
    // pointer alone would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Two sheets filled in row order, as a report is: outline laid out first,
// a header merged across rows, styled cells and links, a picture.
void FillInRowOrder(xlsw::Document& document)
{
    document.Delete(0);
    xlsw::Worksheet& report = document.Add();
    report.Name = L"Report";
    report.SummaryRowsBelow = false;
    report.SetColumnWidthPixels(0, 120);
    // Levels are set before the cells of these rows, since a streamed write refuses to group rows
    // it has already written. The ranges nest, so rows 5 and 6 end at level 2.
    report.GroupRows(3, 8);
    report.GroupRows(5, 6);
    report.SetText(0, 0, L"Title");
    report.SetText(1, 0, L"merged over two rows");
    // Covers rows 0 and 1, so it has to come before a cell of row 2 is set, which would make both
    // rows final.
    report.MergeCells(1, 0, 3, 1);
    xlsw::CellStyle style;
    style.fill = 0xE6E6E6;
    style.bold = true;
    style.top = {xlsw::cbsMedium, 0x9C9C9C};
    for (int row = 2; row < 10; ++row) {
        report.SetText(0, row, L"Row " + std::to_wstring(row));
        report.SetStyle(0, row, style);
        report.SetFloat(1, row, row * 1.5);
        report.SetHyperlink(2, row, L"teskar://model.ifc?L" + std::to_wstring(row), L"object");
        report.MergeCells(3, row, 4, row);
    }
    report.InsertPng(5, 0, OnePixelPng(), L"Image.png", 0, 0, 1.0);
    xlsw::Worksheet& views = document.Add();
    views.Name = L"Views";
    views.InsertPng(0, 0, OnePixelPng(), L"Image.png", 0, 0, 1.0);
}

TEST_F(XlsWriter, WrittenWhileFilledAsWhenFilledFirst)
{
    xlsw::Document filled_first;
    FillInRowOrder(filled_first);
    // Read back before the streamed document below replaces the file at the same path.
    const Workbook expected = Write(filled_first);

    xlsw::Document streamed;
    streamed.Filename = path.wstring();
    // The target must be known by now, as rows may go to the file during filling; Write then
    // completes the save instead of starting it.
    streamed.BeginWrite();
    FillInRowOrder(streamed);
    streamed.Write();
    const Workbook got = ReadBack(path.string());
    EXPECT_EQ(got.sheets, (std::vector<std::string>{"Report", "Views"}));
    EXPECT_EQ(got.sheets, expected.sheets);
    EXPECT_EQ(got.summary_below, expected.summary_below);
    EXPECT_EQ(got.merges, expected.merges);
    // One header merge and one for each of the rows 2 to 9. Fixed numbers such as this catch a
    // loss that hits both ways of writing alike.
    EXPECT_EQ(got.merges.size(), 9u);
    EXPECT_EQ(got.levels, expected.levels);
    EXPECT_EQ(got.Level(0, 5), 2);
    EXPECT_EQ(got.cells, expected.cells);
    EXPECT_EQ(got.Value(0, 9, 0), "Row 9");
    EXPECT_EQ(got.images, expected.images);
    EXPECT_EQ(got.images.size(), 2u);
}

TEST_F(XlsWriter, RowsInTheFileAreFinal)
{
    std::ofstream(path) << "the old file";
    // The unnamed stream above is closed at the end of its statement, so the size is already
    // complete here.
    const auto old_size = std::filesystem::file_size(path);
    xlsw::Document document;
    document.Filename = path.wstring();
    document.BeginWrite();
    xlsw::Worksheet& sheet = document[0];
    sheet.SetText(0, 0, L"first");
    // Moving on to row 2 closes the rows above it, row 1 included although it was never filled.
    // Row 2 itself stays open, as the next call shows.
    sheet.SetText(0, 2, L"third");
    sheet.SetText(1, 2, L"same row");
    // The merge and the grouping reach into rows still open but begin at row 1, which is enough to
    // refuse them. Deleting the sheet is refused too, since its rows are in the file.
    for (const auto& late : std::vector<std::function<void()>>{
             [&] { sheet.SetText(1, 0, L"late"); },
             [&] { sheet.SetFloat(0, 1, 1.0); },
             [&] { sheet.MergeCells(0, 1, 1, 2); },
             [&] { sheet.GroupRows(1, 3); },
             [&] { document.Delete(0); },
         }) {
        try {
            late();
            ADD_FAILURE() << "a written row changed";
        } catch (const xlsw::EXLSWriteError& error) {
            EXPECT_NE(error.Message().find(L"already written"), std::wstring::npos);
        }
    }
    sheet.GroupRows(2, 4);  // rows still held take levels
    document.Abandon();
    EXPECT_EQ(std::filesystem::file_size(path), old_size);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"book.xlsx"}) << "an abandoned write leaves no temporary file";
}

TEST_F(XlsWriter, FileErrors)
{
    xlsw::Document document;
    document[0].SetText(0, 0, L"x");
    // The parent folder does not exist, and the writer is expected to fail rather than create it.
    document.Filename = (folder / "missing" / "book.xlsx").wstring();
    EXPECT_THROW(document.Write(), EFCreateError);
    // The document holds one sheet, so index 1 is the first one out of range. It must throw, not
    // add a sheet.
    EXPECT_THROW(document[1], xlsw::EXLSWriteError);
    EXPECT_THROW(document.Delete(3), xlsw::EXLSWriteError);
}

}  // namespace
