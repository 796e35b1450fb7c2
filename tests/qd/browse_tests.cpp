// The text browser: lines from the owner eagerly or as rows are painted,
// graphic characters split from the text and drawn as lines, the column
// steps of wide lines, the pen of bold fonts and the sideways keys.
#include "qd/browse.h"
#include "qd/code_page.h"
#include "tests/qd/control_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

// Each test sets lines and calls serve() before it fills the browser; asked then holds every row
// number the browser requested, in order, until a test clears it.
struct Browsers : ControlTest {
    QD_browse* browse = nullptr;
    std::vector<std::string> lines;
    std::vector<int> asked;
    void SetUp() override
    {
        ControlTest::SetUp();
        browse = add<QD_browse>(0, 0, 300, 200);
        // A fixed-pitch font gives every character the same cell, so the pixel checks can find
        // column n at n * letter_width().
        TFont font;
        font.Assign(*browse->Font());
        font.SetName(L"Courier New");
        font.SetSize(10);
        browse->set_font(font);
    }
    // The row is recorded before the range check, so the refused request past the last line also
    // lands in asked. Returning false is how the owner says there are no more lines, and fill with
    // count 0 relies on it to stop.
    void serve()
    {
        browse->GetTextLine = [this](TObject*, int row, std::string& text, void* param) {
            EXPECT_EQ(param, this);
            asked.push_back(row);
            if (row >= static_cast<int>(lines.size()))
                return false;
            text = lines[static_cast<size_t>(row)];
            return true;
        };
    }
};

TEST_F(Browsers, LinesComeFromTheOwnerAllAtOnceOrAsPainted)
{
    // No GetTextLine is set yet, so both ways of loading must show the placeholder text instead of
    // calling an empty function.
    browse->fill(this, 0);
    EXPECT_EQ(browse->Cells(0, 0), L"Brak funkcji danych !");
    browse->prepare(this, 0, 3);
    EXPECT_EQ(browse->Cells(0, 0), L"Brak funkcji danych !");

    lines = {"one", "two", "three", "four", "five", "six", "seven", "eight"};
    serve();
    browse->fill(this, 0);
    EXPECT_EQ(browse->RowCount(), 8) << "count 0 reads until the owner has no more";
    EXPECT_EQ(browse->Cells(0, 7), L"eight");
    asked.clear();
    // Eight lines are available, so the limit comes from the count alone: five requests, and no
    // sixth one to look for an end.
    browse->fill(this, 5);
    EXPECT_EQ(browse->RowCount(), 5);
    EXPECT_EQ(asked.size(), 5u) << "at most the count";

    asked.clear();
    browse->prepare(this, 40, 8);
    EXPECT_TRUE(asked.empty()) << "prepared rows load when they are painted";
    // Painting is what triggers the requests, so the form has to be shown and grabbed before asked
    // is looked at again.
    form->Show();
    grab(form);
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(browse->Cells(0, 1), L"two");
}

TEST_F(Browsers, FrameCharactersAreDrawnAsLines)
{
    // The second literal is split because b is a hex digit: written together, \xB3b would be read
    // as one escape.
    lines = {std::string("\xDA\xC4\xC4\xBF", 4), "a\xB3" "b"};
    serve();
    browse->fill(this, 0);
    EXPECT_EQ(browse->Cells(0, 0), L"    ") << "the text keeps blanks where the frame is";
    // One blank for each graphic byte keeps the text length, so the letters after a frame stay in
    // their own columns.
    EXPECT_EQ(browse->Cells(1, 0).size(), 4u);
    EXPECT_EQ(browse->Cells(0, 1), L"a b");
    form->Show();
    QImage image = grab(form);
    const int w = browse->letter_width();
    const int rh = browse->DefaultRowHeight();
    // The horizontal line of ─ crosses the middle of the second letter cell.
    int y = -1;
    // Walks down the middle of the second cell, x = w + w / 2, and keeps the first row in the text
    // colour. The same row is then tested in the third cell, which shows that the line runs on
    // from cell to cell.
    for (int yy = 0; yy < rh && y < 0; ++yy)
        if (pixel(image, w + w / 2, yy) == ColorToRGB(clWindowText))
            y = yy;
    ASSERT_GE(y, 0) << "a line is drawn in the cell of ─";
    EXPECT_EQ(pixel(image, 2 * w + w / 2, y), ColorToRGB(clWindowText));
    EXPECT_NE(pixel(image, w / 4, y - 3), ColorToRGB(clWindowText)) << "nothing above the corner's arm";

    browse->DrawFrames = false;
    browse->fill(this, 0);
    EXPECT_EQ(browse->Cells(0, 0), w1250_to_wide(lines[0])) << "without frames the bytes stay text";
}

TEST_F(Browsers, ReducedSetLeavesLettersAsText)
{
    // The two sets are not nested. 0xB3, 0xB9 and 0xD3 are graphics only in the full set, and in
    // Windows-1250 they are the letters ł, ą and Ó. 0xEE and 0xE9 are graphics only in the reduced
    // set, 0xC4 and 0xDB are in both, and 'A' is in neither.
    struct Row {
        unsigned char byte;
        bool full;
        bool reduced;
    } rows[] = {{0xB3, true, false}, {0xB9, true, false}, {0xD3, true, false}, {0xEE, false, true},
                {0xE9, false, true}, {0xC4, true, true},  {0xDB, true, true},  {'A', false, false}};
    for (const Row& r : rows) {
        browse->FullGrahics = true;
        EXPECT_EQ(browse->is_graphic(r.byte), r.full) << std::hex << int(r.byte);
        browse->FullGrahics = false;
        EXPECT_EQ(browse->is_graphic(r.byte), r.reduced) << std::hex << int(r.byte);
    }
}

TEST_F(Browsers, WideLinesNeedAtMostTwentyColumnsAndBoldDoublesThePen)
{
    lines = {std::string(400, 'x')};
    serve();
    browse->fill(this, 0);
    // The number of columns is bounded, so a longer line has to get wider columns rather than more
    // of them. The next check makes sure that the columns together still cover all 400 letters.
    EXPECT_LE(browse->ColCount(), 21);
    EXPECT_GE(browse->ColCount() * browse->column_width(), browse->Canvas()->TextWidth(std::wstring(400, L'x')));

    int thin = browse->pen_width();
    TFont bold;
    bold.Assign(*browse->Font());
    bold.SetStyle(TFontStyles{fsBold});
    browse->set_font(bold);
    EXPECT_EQ(browse->pen_width(), 2 * thin);
}

TEST_F(Browsers, SidewaysKeysScrollByColumnsWithinTheText)
{
    lines = {std::string(200, 'x')};
    serve();
    browse->fill(this, 0);
    form->Show();
    browse->SetFocus();
    process_events();
    key(Qt::Key_Left);
    EXPECT_EQ(browse->LeftCol(), 0) << "Left at the first column does nothing";
    // Sixty presses are more than the 21 columns allowed for an even longer line above, so the
    // loop ends at the stopping point and not part way.
    for (int i = 0; i < 60; ++i)
        key(Qt::Key_Right);
    int last = browse->LeftCol();
    EXPECT_GT(last, 0);
    // The columns from last to the end may exceed the client width by one column at most, so
    // scrolling that stops too early fails here.
    EXPECT_LE((browse->ColCount() - last) * browse->column_width(), browse->ClientWidth() + browse->column_width())
        << "Right stops once the rest fits";
    key(Qt::Key_Left);
    EXPECT_EQ(browse->LeftCol(), last - 1);
}

} // namespace
