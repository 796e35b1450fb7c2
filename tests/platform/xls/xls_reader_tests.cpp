/*
 * Checks the workbook reader from whole files down to single cells. Workbooks come from stored
 * files, from libxlsxwriter or from small sets of XML parts zipped in memory; they are read into a
 * TXLSWorksheet, which most tests then compare as one text made by Dump. Bad input must end in
 * EXLSReadError, and ReadError turns that into a message to search. The later tests press on the
 * reader's limits with huge sheets, declared entities, deep nesting and a part that inflates past
 * its bound. The user locale is shared state, so the test that changes it puts it back.
 */
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "platform/xls/xls_read_write_ii5.h"
#include "platform/xls/xlsx_package.h"
#include "tests/support/xlsx_parts.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

namespace {

using testxlsx::MinimalParts;
using testxlsx::Zip;

std::string CellName(int col, int row)
{
    std::string letters;
    // Column letters have no zero digit, hence the c - 1 in each step. Column 26 starts as c = 27:
    // 26 % 26 gives 'A', c becomes 26 / 26 = 1 and gives another 'A', so the name is "AA".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// One line per stored cell: "B3 'text' 1.5", then the last row and column.
std::string Dump(const TXLSWorksheet& sheet)
{
    // The stream prints six significant digits, its default. 45352.5 just fits; a longer number
    // would be rounded in the dump.
    std::ostringstream out;
    for (int r = 0; r <= sheet.LastRow(); ++r)
        for (int c = 0; c <= sheet.LastCol(); ++c)
            if (sheet.Cell(c, r))
                out << CellName(c, r) << " '" << pugi::as_utf8(sheet.AsString(c, r)) << "' "
                    << sheet.AsFloat(c, r) << "\n";
    // These two count from zero, unlike the cell names: a sheet whose farthest cell is AA10 ends
    // in "last 26,9".
    out << "last " << sheet.LastCol() << "," << sheet.LastRow() << "\n";
    return out.str();
}

// Takes the path through the component's Filename and Read. The sheet is returned by value because
// xls ends with this function.
TXLSWorksheet ReadFile(const std::string& path)
{
    TXLSReadWriteII5 xls;
    xls.Filename = pugi::as_wide(path.c_str());
    xls.Read();
    return xls.Sheets[0];
}

// Reads an archive in memory without the component, so a test needs no file on disk.
TXLSWorksheet ReadBytes(const std::string& bytes)
{
    TXLSWorksheet sheet;
    xlsx::ReadFirstWorksheet(bytes, sheet);
    return sheet;
}

// The cells written by openpyxl (inline strings, absolute targets, a formula
// without cached value) and by LibreOffice (shared strings, relative
// targets, cached formula values, rich text, the first sheet in sheet2.xml).
TEST(XlsReader, ReadsWorkbooksOfOtherWriters)
{
    struct Case {
        const char* file;
        const char* dump;
    };
    // TRUE, FALSE and error values have a text but count as 0, and dates appear as day numbers,
    // 45352 for 2024-03-01. Text keeps its outer blanks, and '3,25' is 0 here because the comma is
    // not the decimal separator.
    const Case cases[] = {
        {"cells_openpyxl.xlsx",
         "A1 'text' 0\nC1 '12.5' 12.5\nD1 '-3' -3\nB3 'TRUE' 0\nC3 'FALSE' 0\n"
         "A4 '45352' 45352\nB4 '1.5' 1.5\nE6 '  padded  ' 0\nF6 '3,25' 0\nAA10 'far' 0\nlast 26,9\n"},
        {"cells_libreoffice.xlsx",
         "A1 'text' 0\nC1 '12.5' 12.5\nD1 '-3' -3\n"
         "A2 '1E-7' 1e-07\nB2 '2.5E20' 2.5e+20\nC2 'rich text' 0\nD2 ' ' 0\n"
         "B3 'TRUE' 0\nC3 'FALSE' 0\nD3 '#DIV/0!' 0\n"
         "A4 '45352' 45352\nB4 '1.5' 1.5\n"
         "A5 '25' 25\nB5 'text!' 0\nC5 'line\rbreak' 0\n"
         "E6 '  padded  ' 0\nF6 '3,25' 0\nAA10 'far' 0\nlast 26,9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TXLSWorksheet sheet = ReadFile(testxlsx::SourcePath(std::string("tests/platform/xls/workbooks/") + c.file));
        EXPECT_EQ(Dump(sheet), c.dump);
        EXPECT_EQ(sheet.Name, L"Cells");
    }
}

TEST(XlsReader, ReadsWorkbookOfLibxlsxwriter)
{
    const std::string path = testxlsx::TempPath("libxlsxwriter.xlsx");
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* first = workbook_add_worksheet(workbook, "First");
    lxw_worksheet* second = workbook_add_worksheet(workbook, "Second");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    worksheet_write_string(first, 0, 0, "Element IFC", nullptr);
    worksheet_write_number(first, 0, 2, 0.1, nullptr);
    worksheet_write_boolean(first, 1, 1, 1, nullptr);
    // The last argument is the stored result of the formula. The reader takes such results, a
    // number for A3 and a text for B3.
    worksheet_write_formula_num(first, 2, 0, "=C1*10", nullptr, 1.0);
    worksheet_write_formula_str(first, 2, 1, "=A1", nullptr, "Element IFC");
    lxw_datetime when = {2024, 3, 1, 0, 0, 0};
    worksheet_write_datetime(first, 3, 0, &when, date);
    worksheet_write_blank(first, 3, 5, bold);  // a styled empty cell is no value
    lxw_rich_string_tuple run1 = {bold, const_cast<char*>("Rich ")};
    lxw_rich_string_tuple run2 = {nullptr, const_cast<char*>("run")};
    // The null pointer ends the list of runs for libxlsxwriter.
    lxw_rich_string_tuple* runs[] = {&run1, &run2, nullptr};
    worksheet_write_rich_string(first, 5, 3, runs, nullptr);
    worksheet_write_string(first, 6, 2, "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", nullptr);
    worksheet_write_string(second, 0, 0, "not read", nullptr);
    // The file is written by workbook_close, so reading has to wait for it; the call also frees
    // the workbook, its sheets and formats.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    // "last 3,6" shows that the blank F4, in column 5, did not widen the sheet. The date reads as
    // its day number whatever its format.
    EXPECT_EQ(Dump(ReadFile(path)),
              "A1 'Element IFC' 0\nC1 '0.1' 0.1\nB2 'TRUE' 0\nA3 '1' 1\nB3 'Element IFC' 0\n"
              "A4 '45352' 45352\nD6 'Rich run' 0\nC7 '\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD' 0\nlast 3,6\n");
}

// Cells without a reference follow the one before them; a reference that
// skips cells or rows leaves them empty; a row's cells keep their place.
TEST(XlsReader, PlacesCellsByReference)
{
    // After C2 the unnamed cell is D2. The unnumbered row follows row 2, so its first cell is A3,
    // and the cell after E3 is F3. Row 7 leaves rows 4 to 6 empty.
    const TXLSWorksheet sheet = ReadBytes(Zip(MinimalParts(
        "<row r=\"2\"><c r=\"C2\"><v>1</v></c><c><v>2</v></c></row>"
        "<row><c><v>3</v></c><c r=\"E3\"><v>4</v></c><c><v>5</v></c></row>"
        "<row r=\"7\"><c r=\"B7\" t=\"inlineStr\"><is><t>x</t></is></c></row>")));
    EXPECT_EQ(Dump(sheet), "C2 '1' 1\nD2 '2' 2\nA3 '3' 3\nE3 '4' 4\nF3 '5' 5\nB7 'x' 0\nlast 5,6\n");
}

TEST(XlsReader, ReadsPrefixedElementsAndIsoDates)
{
    testxlsx::Parts parts = MinimalParts("");
    // The elements carry the prefix x, so they must be recognised by namespace or local name and
    // not by the bare tag text.
    testxlsx::SetPart(parts, "xl/worksheets/sheet1.xml",
                      "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                      "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"d\"><x:v>2024-03-01T12:00:00</x:v></x:c>"
                      "<x:c r=\"B1\" t=\"d\"><x:v>1900-02-28</x:v></x:c>"
                      "<x:c r=\"C1\" t=\"d\"><x:v>1900-03-01</x:v></x:c></x:row></x:sheetData></x:worksheet>");
    // The 1900 date system counts a 29 February 1900 that never was as day 60. So 28 February is
    // 59 and 1 March 61, and noon adds a half to 45352.
    EXPECT_EQ(Dump(ReadBytes(Zip(parts))), "A1 '45352.5' 45352.5\nB1 '59' 59\nC1 '61' 61\nlast 2,0\n");
}

// Numbers become text, and texts numbers, by the user's decimal separator.
TEST(XlsReader, TextsAndNumbersFollowTheUserLocale)
{
    // Read once and dumped under both locales, so the separator has to be applied when a cell is
    // asked for its text or number, not while reading.
    const TXLSWorksheet sheet = ReadBytes(Zip(MinimalParts(
        "<row r=\"1\"><c r=\"A1\"><v>12.5</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>3,25</t></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>3.25</t></is></c><c r=\"D1\"><v>1E-007</v></c></row>")));
    // The locale belongs to the process. It is put back at the end, and the EXPECT checks in
    // between do not leave the function early.
    const UserLocale saved = GetUserLocale();
    SetUserLocale("en_US");
    EXPECT_EQ(Dump(sheet), "A1 '12.5' 12.5\nB1 '3,25' 0\nC1 '3.25' 3.25\nD1 '1E-7' 1e-07\nlast 3,0\n");
    UserLocale comma = saved;
    comma.name = "pl_PL";
    comma.decimal_separator = L',';
    comma.thousand_separator = L' ';
    SetUserLocale(comma);
    // Now 12.5 shows a comma, '3,25' is a number and '3.25' no longer is; 1E-7 has no separator
    // and stays the same.
    EXPECT_EQ(Dump(sheet), "A1 '12,5' 12.5\nB1 '3,25' 3.25\nC1 '3.25' 0\nD1 '1E-7' 1e-07\nlast 3,0\n");
    SetUserLocale(saved);
}

TEST(XlsReader, ResolvesRelationshipTargets)
{
    // A target is taken from the folder of the part that names it, a leading slash from the root
    // of the package. "." vanishes, ".." goes up one folder, and a ".." at the root is dropped, so
    // no result leaves the package.
    EXPECT_EQ(xlsx::ResolveTarget("xl/workbook.xml", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(xlsx::ResolveTarget("xl/workbook.xml", "/xl/worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(xlsx::ResolveTarget("xl/workbook.xml", "../custom/./s.xml"), "custom/s.xml");
    EXPECT_EQ(xlsx::ResolveTarget("", "xl/workbook.xml"), "xl/workbook.xml");
    EXPECT_EQ(xlsx::ResolveTarget("xl/workbook.xml", "../../../../etc/passwd"), "etc/passwd");
}

// Every damaged or foreign file raises the reader's exception with a text
// that says what is wrong.
TEST(XlsReader, RejectsBadWorkbooks)
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Cut in half for the "truncated" case, it loses the central directory, which a ZIP archive
    // keeps at its end.
    const std::string good = Zip(MinimalParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
    // with, without and cells each start from a valid workbook and change one thing, so the
    // message can be traced to that change.
    auto with = [](const std::string& part, const std::string& content) {
        testxlsx::Parts parts = MinimalParts("");
        testxlsx::SetPart(parts, part, content);
        return Zip(parts);
    };
    auto without = [](const std::string& part) {
        testxlsx::Parts parts = MinimalParts("");
        testxlsx::RemovePart(parts, part);
        return Zip(parts);
    };
    auto cells = [](const std::string& sheetData, const std::string& shared = "") {
        return Zip(MinimalParts(sheetData, shared));
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The cases go from the archive inwards: file, package parts, workbook, sheet XML, then single
    // cells. Row numbers start at 1, which makes A0 bad, and XFE is the column right after XFD,
    // the last one.
    const Case cases[] = {
        {"empty file", "", "The file is empty"},
        {"text file", "Element IFC;BCCA\nIfcWall;21.10\n", "not an .xlsx workbook (no ZIP archive)"},
        {"truncated", good.substr(0, good.size() / 2), "not an .xlsx workbook"},
        {"no package relationships", without("_rels/.rels"), "no workbook part"},
        {"workbook part missing", without("xl/workbook.xml"), "has no part \"xl/workbook.xml\""},
        {"no sheet", with("xl/workbook.xml", "<workbook><sheets/></workbook>"), "holds no worksheet"},
        {"sheet part missing", without("xl/worksheets/sheet1.xml"), "has no part \"xl/worksheets/sheet1.xml\""},
        {"sheet id unknown",
         with("xl/workbook.xml", "<workbook xmlns:r=\"" + rel + "\"><sheets><sheet r:id=\"rId9\"/></sheets></workbook>"),
         "first sheet has no worksheet part"},
        {"malformed sheet XML", with("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"), "not well-formed XML"},
        {"sheet is no worksheet", with("xl/worksheets/sheet1.xml", "<chartsheet/>"), "is not a worksheet"},
        {"bad cell reference", cells("<row><c r=\"A0\"><v>1</v></c></row>"), "bad cell reference \"A0\""},
        {"column beyond XFD", cells("<row><c r=\"XFE1\"><v>1</v></c></row>"), "bad cell reference"},
        {"bad row number", cells("<row r=\"-4\"/>"), "bad row number"},
        {"bad number", cells("<row><c r=\"B2\"><v>1,5</v></c></row>"), "cell B2 has a bad number"},
        {"shared string missing", cells("<row><c r=\"A1\" t=\"s\"><v>3</v></c></row>", "<si><t>a</t></si>"),
         "cell A1 refers to a shared string that does not exist"},
        {"shared string index bad", cells("<row><c r=\"A1\" t=\"s\"><v>-1</v></c></row>", "<si><t>a</t></si>"),
         "bad shared string index"},
        {"unknown cell type", cells("<row><c r=\"A1\" t=\"q\"><v>1</v></c></row>"), "unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadBytes(c.bytes);
            ADD_FAILURE() << "no exception";
        } catch (const EXLSReadError& e) {
            // A part of the message is enough, since the full text may also name the file or part.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The wide message and the UTF-8 one must say the same.
            EXPECT_EQ(UTF8Encode(e.Message()), e.what());
        }
    }
}

TEST(XlsReader, MissingFileAndFailedReadLeaveNoSheet)
{
    TXLSReadWriteII5 xls;
    xls.Filename = pugi::as_wide(testxlsx::TempPath("does-not-exist.xlsx").c_str());
    EXPECT_THROW(xls.Read(), EXLSReadError);
    EXPECT_EQ(xls.Sheets.Count(), 0);
    // Asking for a sheet that is not there raises the reader's exception too.
    EXPECT_THROW(xls.Sheets[0], EXLSReadError);
}

// Only a regular file is read: a pipe would block the open forever and a
// device would be read until memory runs out.
TEST(XlsReader, ReadsRegularFilesOnly)
{
    const std::string fifo = testxlsx::TempPath("pipe.xlsx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = testxlsx::TempPath("folder.xlsx");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // A pipe, a device and a folder. Without the check on the kind of file, the first would hang
    // this test and the second would never end.
    for (const std::string& path : {fifo, std::string("/dev/zero"), folder}) {
        TXLSReadWriteII5 xls;
        xls.Filename = pugi::as_wide(path.c_str());
        try {
            xls.Read();
            ADD_FAILURE() << path << " was read";
        } catch (const EXLSReadError& e) {
            EXPECT_NE(std::string(e.what()).find("is not a regular file"), std::string::npos) << e.what();
        }
        EXPECT_EQ(xls.Sheets.Count(), 0);
    }
    // Removed by hand, since the pipe and the folder would make mkfifo and mkdir fail if the next
    // run used the same path.
    std::remove(fifo.c_str());
    ::rmdir(folder.c_str());
}

// A small archive may inflate to a sheet of millions of empty cells; it is
// refused before its tree is built, with the part named.
TEST(XlsReader, RefusesSheetsTooLargeToHold)
{
    // One row of 16,384 empty cells, a sheet's full width; 400 such rows make 6,553,600 cells in
    // about 26 MB of XML that packs very small.
    std::string row = "<row>";
    for (int col = 0; col < 16384; ++col)
        row += "<c/>";
    row += "</row>";
    std::string sheetData;
    for (int r = 0; r < 400; ++r)
        sheetData += row;
    const std::string bytes = Zip(MinimalParts(sheetData));
    try {
        ReadBytes(bytes);
        ADD_FAILURE() << "a sheet of 6.5 million cells was read";
    } catch (const EXLSReadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"xl/worksheets/sheet1.xml\" is too large to read"), std::string::npos)
            << e.what();
    }
}

// Blank cells erase stored ones; the last row and column follow what is left.
TEST(XlsReader, BlankCellsEraseAndTheExtentFollows)
{
    TXLSCell value;
    value.kind = TXLSCell::Number;
    value.number = 1;
    TXLSWorksheet sheet;
    // The extent is the largest column and the largest row of the stored cells, which may come
    // from different cells: (5,2) and (3,9) give 5,9. Setting (3,9) twice must not count twice,
    // erasing the never stored (7,7) changes nothing, and an empty sheet reports -1,-1.
    const struct {
        int col, row;
        bool blank;
        const char* extent;  // "last col,row" after the step
    } steps[] = {
        {0, 0, false, "0,0"}, {5, 2, false, "5,2"}, {3, 9, false, "5,9"}, {3, 9, false, "5,9"},
        {3, 9, true, "5,2"},  {7, 7, true, "5,2"},  {5, 2, true, "0,0"}, {0, 0, true, "-1,-1"},
        {2, 4, false, "2,4"},
    };
    for (const auto& step : steps) {
        // A default TXLSCell is blank, and storing it erases what the place held.
        sheet.SetCell(step.col, step.row, step.blank ? TXLSCell() : value);
        EXPECT_EQ(std::to_string(sheet.LastCol()) + "," + std::to_string(sheet.LastRow()), step.extent)
            << (step.blank ? "erase " : "set ") << CellName(step.col, step.row);
    }
    EXPECT_EQ(sheet.CellCount(), 1u);
}

// Mutated workbooks either read or raise the reader's exception; nothing
// else escapes and nothing crashes (run under the sanitizers too).
TEST(XlsReader, SurvivesMutatedWorkbooks)
{
    const std::string fixture =
        testxlsx::ReadFile(testxlsx::SourcePath("tests/platform/xls/workbooks/cells_libreoffice.xlsx"));
    // A small workbook that touches many branches of the reader: shared, inline and rich text, a
    // boolean, a date, a formula with its result, an escaped character, an error value and a
    // phonetic run.
    const testxlsx::Parts base = MinimalParts(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><r><t>a</t></r></is></c>"
        "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"d\"><v>2024-01-02</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v>2</v></c><c t=\"str\"><v>x_x0041_</v></c><c t=\"e\"><v>#N/A</v></c></row>",
        "<si><t xml:space=\"preserve\"> a </t></si><si><r><t>b</t></r><rPh><t>c</t></rPh></si>");
    // A fixed seed makes the 400 workbooks the same on each run, so a failure can be repeated.
    std::mt19937 random(20240301);
    auto mutate = [&](std::string bytes) {
        const int edits = 1 + static_cast<int>(random() % 8);
        // One to eight edits. The loop stops once nothing is left, as the modulus below would be
        // zero for an empty string.
        for (int i = 0; i < edits && !bytes.empty(); ++i) {
            const size_t at = random() % bytes.size();
            // Overwrites a byte, removes up to 16, inserts one of nine characters that matter to
            // XML, or cuts the rest off.
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<char>(random()); break;
            case 1: bytes.erase(at, 1 + random() % 16); break;
            case 2: bytes.insert(at, 1, "<>/\"=&;x0"[random() % 9]); break;
            case 3: bytes.resize(at); break;
            }
        }
        return bytes;
    };
    int read = 0;
    for (int i = 0; i < 400; ++i) {
        std::string bytes;
        // Even rounds damage the finished archive, which the ZIP layer often notices. Odd rounds
        // damage a part before it is zipped, so its checksum is right and the damage reaches the
        // XML and cell code.
        if (i % 2 == 0) {
            bytes = mutate(fixture);
        } else {
            testxlsx::Parts parts = base;
            // Leaves the first two parts alone and picks among the others, so the list must hold
            // more than two.
            auto& part = parts[static_cast<size_t>(2 + random() % (parts.size() - 2))];
            part.second = mutate(part.second);
            bytes = Zip(parts);
        }
        try {
            TXLSWorksheet sheet = ReadBytes(bytes);
            // Limited to 21 rows and columns, as a changed reference may put a cell very far out.
            for (int r = 0; r <= std::min(sheet.LastRow(), 20); ++r)
                for (int c = 0; c <= std::min(sheet.LastCol(), 20); ++c) {
                    sheet.AsString(c, r);
                    sheet.AsFloat(c, r);
                }
            ++read;
        } catch (const EXLSReadError&) {
        }
    }
    // If every round were refused, the loop would say nothing about reading.
    EXPECT_GT(read, 0);
}

}  // namespace

namespace {

// Gives the exception's text, or "no exception" if the bytes read well. Callers search the result
// for words, so an unexpected success fails their check and shows up as that text.
std::string ReadError(const std::string& bytes)
{
    try {
        ReadBytes(bytes);
    } catch (const EXLSReadError& e) {
        return e.what();
    }
    return "no exception";
}

// Replaces the sheet part as a whole, for tests that need their own XML declaration or root
// element, which MinimalParts would otherwise supply.
std::string WithSheet(const std::string& sheetXml, const std::string& sharedXml = "")
{
    testxlsx::Parts parts = MinimalParts("", sharedXml.empty() ? "" : "<si><t>x</t></si>");
    testxlsx::SetPart(parts, "xl/worksheets/sheet1.xml", sheetXml);
    if (!sharedXml.empty())
        testxlsx::SetPart(parts, "xl/sharedStrings.xml", sharedXml);
    return Zip(parts);
}

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A sheet is streamed, never held as a tree: a database of 100,000 lines
// of 20 columns (two million cells) reads whole.
TEST(XlsReader, ReadsSheetsOfMillionsOfCells)
{
    std::string sheetData;
    // Room for about 73 million bytes up front, so the string is not copied again and again as two
    // million cells are added.
    sheetData.reserve(70u << 20);
    for (int r = 1; r <= 100000; ++r) {
        const std::string row = std::to_string(r);
        sheetData += "<row r=\"" + row + "\">";
        for (int c = 0; c < 20; ++c) {
            // r counts from 1 as in the file, while CellName counts from 0.
            const std::string ref = CellName(c, r - 1);
            // Even columns refer to one of three shared strings, odd ones hold row.column as a
            // number, so each expected value can be worked out from its place.
            if (c % 2 == 0)
                sheetData += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r + c) % 3) + "</v></c>";
            else
                sheetData += "<c r=\"" + ref + "\" t=\"n\"><v>" + row + "." + std::to_string(c) + "</v></c>";
        }
        sheetData += "</row>";
    }
    const TXLSWorksheet sheet = ReadBytes(
        Zip(MinimalParts(sheetData, "<si><t>IfcWall</t></si><si><t>IfcSlab</t></si><si><t>m2</t></si>"), false));
    EXPECT_EQ(sheet.CellCount(), 2000000u);
    EXPECT_EQ(sheet.LastRow(), 99999);
    EXPECT_EQ(sheet.LastCol(), 19);
    // A1 has r = 1 and c = 0, and 1 % 3 = 1 picks the second string. In the last row, column 18
    // gives 100018 % 3 = 1, the same string, and column 19 holds "100000.19".
    EXPECT_EQ(sheet.AsString(0, 0), L"IfcSlab");
    EXPECT_EQ(sheet.AsFloat(19, 99999), 100000.19);
    EXPECT_EQ(sheet.AsString(18, 99999), L"IfcSlab");
}

// Cells that come back to an earlier place: a later one replaces the
// earlier, a blank one erases it, and rows and cells end up in order.
TEST(XlsReader, CellsOutOfOrderTakeTheirPlaces)
{
    const TXLSWorksheet sheet = ReadBytes(Zip(MinimalParts(
        "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"D3\" t=\"s\"><v>0</v></c></row>"
        "<row r=\"1\"><c r=\"C1\"><v>2</v></c><c r=\"A1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"B3\"/><c r=\"C3\"><v>3</v></c><c r=\"D3\" t=\"inlineStr\"><is><t>new</t></is></c></row>"
        "<row r=\"2\"><c r=\"E2\"><v>4</v></c></row><row r=\"2\"><c r=\"E2\"/></row>"
        "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>1</v></c></row>",
        "<si><t>old</t></si><si><t>shared</t></si>")));
    // B3 is stored and then erased, D3 goes from 'old' to 'new', and E2 comes and goes, so row 2
    // is empty and column E does not count: the last column is 3, for D.
    EXPECT_EQ(Dump(sheet), "A1 'shared' 0\nC1 '2' 2\nC3 '3' 3\nD3 'new' 0\nA5 'shared' 0\nlast 3,4\n");
    EXPECT_EQ(sheet.CellCount(), 5u);
}

// Text in a part's declared encoding reads; text that is not valid in it
// stops the read with the part and the cell named.
TEST(XlsReader, TextMustBeValidInItsEncoding)
{
    // The byte E9 is an accented e in ISO-8859-1; the dump shows it as the two UTF-8 bytes C3 A9.
    const std::string latin1 = WithSheet(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet><sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><t>\xE9t\xE9</t></is></c></row></sheetData></worksheet>");
    EXPECT_EQ(Dump(ReadBytes(latin1)), "A1 '\xC3\xA9t\xC3\xA9' 0\nlast 0,0\n");

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    };
    // E9 followed by a plain letter, a lone 80 and the bytes FF FE are each invalid in UTF-8. For
    // a shared string the message gives its index from zero and the cell that uses it, because the
    // text stands in another part.
    const Case cases[] = {
        {"inline text without declaration",
         Zip(MinimalParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xE9t\xE9</t></is></c></row>")),
         {"\"xl/worksheets/sheet1.xml\"", "not valid UTF-8", "in cell A1"}},
        {"declared UTF-8 number cell",
         WithSheet("<?xml version=\"1.0\" encoding=\"utf-8\"?><worksheet><sheetData><row r=\"4\">"
                   "<c r=\"C4\"><v>1\x80</v></c></row></sheetData></worksheet>"),
         {"\"xl/worksheets/sheet1.xml\"", "not valid UTF-8", "in cell C4"}},
        {"shared string",
         Zip(MinimalParts("<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c></row>",
                          "<si><t>IfcSlab</t></si><si><t>Ifc\xFF\xFEWall</t></si>")),
         {"\"xl/sharedStrings.xml\"", "not valid UTF-8", "shared string 1, used by cell B2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ReadError(c.bytes);
        for (const std::string& word : c.words)
            EXPECT_NE(message.find(word), std::string::npos) << message;
    }
}

// Inputs made to exhaust the reader are refused by bounds on what it
// streams, each with a message that says why.
TEST(XlsReader, RefusesHostileSheets)
{
    // Each level repeats the one before ten times, so e stands for 10,000 times "ha" and the cell
    // for 60,000 characters. The expected message is about the declaration, so the refusal does
    // not depend on how far the entities would expand.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"ha\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e;&e;&e;</t></is></c></row>"
        "</sheetData></worksheet>";
    // The entity names a local file. The shared-string part must refuse a declaration just as the
    // sheet does, so the file's text never becomes a cell.
    testxlsx::Parts external = MinimalParts("<row><c t=\"s\"><v>0</v></c></row>", "<si/>");
    testxlsx::SetPart(external, "xl/sharedStrings.xml",
                      "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
                      "<sst><si><t>&secret;</t></si></sst>");
    // With worksheet and sheetData around them, the 300 elements reach 302 levels, past the limit
    // of 256.
    const std::string deep = "<worksheet><sheetData>" + Repeated("<x>", 300) + Repeated("</x>", 300) +
                             "</sheetData></worksheet>";
    const std::string longText(1000000, 'w');
    // Longer than the 32,767 characters of a cell. The message names A2, the first cell that uses
    // the string, and not the string itself.
    const std::string longShared(40000, 's');
    // A 10,000-character string in 8,000 cells: 80 million characters from
    // a few hundred kilobytes.
    const std::string amplified = Repeated("<c t=\"s\"><v>0</v></c>", 8000);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The amplified cells fill two rows: 16,000 cells of 10,000 characters, each below the limit
    // of a cell, so only the total can refuse them. The last case has 1,048,577 row elements, one
    // more than a sheet has rows; all say r="1", so the elements must be counted, not their
    // numbers.
    const Case cases[] = {
        {"entities expanding a billion times", WithSheet(laughs), "holds a document type declaration"},
        {"external entity", Zip(external), "\"xl/sharedStrings.xml\" holds a document type declaration"},
        {"nesting without end", WithSheet(deep), "nests its elements more than 256 levels deep"},
        {"a cell of a million characters",
         Zip(MinimalParts("<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>" + longText + "</t></is></c></row>")),
         "Cell C3 of the worksheet \"xl/worksheets/sheet1.xml\" holds more than 32767 characters"},
        {"a shared string longer than a cell",
         Zip(MinimalParts("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>0</v></c></row>",
                          "<si><t>" + longShared + "</t></si>")),
         "Cell A2 of the worksheet \"xl/worksheets/sheet1.xml\" holds more than 32767 characters"},
        {"one shared string in every cell",
         Zip(MinimalParts("<row>" + amplified + "</row><row>" + amplified + "</row>",
                          "<si><t>" + std::string(10000, 'a') + "</t></si>")),
         "holds too much text to read"},
        {"rows without end", Zip(MinimalParts(Repeated("<row r=\"1\"/>", 1048577))), "too many rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ReadError(c.bytes);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace

namespace {

// A date cell names a day of the calendar; one that does not exist is no
// date, rather than a day of the month after.
TEST(XlsReader, ImpossibleDatesAreBadDates)
{
    // A day past the month's end, 29 February in a common year, and the year 0. Plain day
    // arithmetic would turn the first two into dates in March.
    for (const char* date : {"2024-02-30", "2023-02-29", "0000-01-01"}) {
        SCOPED_TRACE(date);
        const std::string message = ReadError(
            Zip(MinimalParts(std::string("<row r=\"1\"><c r=\"A1\" t=\"d\"><v>") + date + "</v></c></row>")));
        EXPECT_NE(message.find("cell A1 has a bad date"), std::string::npos) << message;
    }
    // 2024 is a leap year, so this day exists; its number is one below the 45352 of 1 March.
    EXPECT_EQ(Dump(ReadBytes(Zip(MinimalParts("<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-02-29</v></c></row>")))),
              "A1 '45351' 45351\nlast 0,0\n");
}

}  // namespace

namespace {

// The bytes of a part made as libzip asks for them: a worksheet whose sheet
// data is `spaces` blanks, never held whole.
struct BlankSheetSource {
    std::string head = "<worksheet><sheetData>";
    std::string tail = "</sheetData></worksheet>";
    std::uint64_t spaces = 0;
    // Position in the whole part, counted over head, blanks and tail together.
    std::uint64_t at = 0;
    zip_error_t error{};

    std::uint64_t Size() const { return head.size() + spaces + tail.size(); }

    // Serves libzip as a source callback; state is the BlankSheetSource given along with it.
    // Commands not listed return -1, the sign of failure.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto& self = *static_cast<BlankSheetSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Back to the start, so the source can be opened and read more than once.
            self.at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Head, blanks, tail: the stretch asked for.
            auto* out = static_cast<char*>(data);
            const std::uint64_t bodyEnd = self.head.size() + self.spaces;
            zip_uint64_t n = 0;
            // Fills the buffer as far as it can and returns 0 at the end, which libzip takes as
            // end of data. With 100 blanks and reads of 64, the first gives the 22 bytes of head
            // and 42 blanks, the second 58 blanks and 6 bytes of tail, the third the last 18.
            while (n < length && self.at < self.Size()) {
                if (self.at >= self.head.size() && self.at < bodyEnd) {
                    // Blanks go out in one stretch, cut at the buffer's end or the body's end.
                    // Byte by byte, a part of this size would take far longer.
                    const zip_uint64_t run = std::min<std::uint64_t>(length - n, bodyEnd - self.at);
                    std::memset(out + n, ' ', run);
                    n += run;
                    self.at += run;
                } else {
                    out[n++] = self.at < self.head.size() ? self.head[self.at] : self.tail[self.at - bodyEnd];
                    ++self.at;
                }
            }
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
        // Nothing to free: the struct belongs to the test that made it.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            // Initialised first, which clears the valid flags; size counts only once its flag is
            // set. The return value is the size of the structure filled in.
            zip_stat_init(stat);
            stat->size = self.Size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self.error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            // The list of commands ends with -1. Seeking is not among them, so libzip has to read
            // the source from front to back.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

// Writes a 32-bit little-endian number into the bytes.
void Put32(std::string& bytes, size_t at, std::uint32_t value)
{
    // Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t Get32(const std::string& bytes, size_t at)
{
    // The reverse of Put32, from the highest byte down. The cast to unsigned char keeps bytes
    // above 7F from becoming negative and filling the upper bits.
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// The same archive with the sheet's inflated size stated as 1,000 bytes, in
// its local header and in the central directory alike.
std::string WithSheetSizeUnderstated(std::string bytes)
{
    const std::string name = "xl/worksheets/sheet1.xml";
    // Walks the entries of the central directory by their signature. Searching on from at + 4
    // steps past the one just seen.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        const size_t nameLength = static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29]) << 8;
        // Compares the entry's whole name, so one that merely starts the same does not match.
        if (bytes.compare(at + 46, nameLength, name) != 0)
            continue;
        // The size stands 24 bytes into the directory entry. At 42 the entry holds the offset of
        // the local header, where the same size stands 22 bytes in.
        Put32(bytes, at + 24, 1000);
        Put32(bytes, Get32(bytes, at + 42) + 22, 1000);
    }
    return bytes;
}

// A few hundred kilobytes that inflate to more than a part may hold are
// refused, whether the archive states the size or hides it.
TEST(XlsReader, RefusesPartsInflatingPastTheBound)
{
    BlankSheetSource sheet;
    // The blanks alone exceed the bound by one; head and tail come on top.
    sheet.spaces = xlsx::kMaxPartSize + 1;
    // The callback reads from sheet while Zip runs, so sheet has to outlive that call.
    const std::string bomb =
        Zip(MinimalParts(""), testxlsx::StreamedPart{"xl/worksheets/sheet1.xml", &BlankSheetSource::Callback, &sheet});
    // Shows that the archive really is small, so the size of the file gives no hint.
    ASSERT_LT(bomb.size(), 2u << 20);
    const std::string understated = WithSheetSizeUnderstated(bomb);
    // Makes sure an entry was found and changed; otherwise the second round would just repeat the
    // first.
    ASSERT_NE(understated, bomb);
    // The first archive can be refused by its stated size. The second states 1,000 bytes, so the
    // excess shows only by counting what is inflated, and the message must be the same.
    for (const std::string& bytes : {bomb, understated}) {
        const std::string message = ReadError(bytes);
        EXPECT_NE(message.find("\"xl/worksheets/sheet1.xml\" is too large"), std::string::npos) << message;
    }
}

}  // namespace
