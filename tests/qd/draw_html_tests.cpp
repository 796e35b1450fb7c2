// Tag-formatted text: wrapping, line and paragraph breaks, colours, unknown
// tags, measuring, and input that ends anywhere.
#include "qd/draw_html.h"
#include "tests/qd/drawing_support.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Height of one text line in the surface's font, measured on an accented capital and a letter with
// a descender. Expected results below are stated as multiples of it.
int line_height(const TestSurface& s) { return s.text_height(L"\u0139y"); }

// Measures the text into a rectangle of the given width at the origin.
struct Measure {
    int result;
    RECT rect;
};
// DT_CALCRECT is added to whatever format comes in, so the call measures and rewrites the
// rectangle. Pass 0 as format to measure without wrapping.
Measure measure(TestSurface& s, const std::wstring& text, int width, UINT format = DT_WORDBREAK)
{
    Measure m{0, RECT{0, 0, width, 1000}};
    m.result = DrawHTML(s.dc, text.c_str(), -1, &m.rect, format | DT_CALCRECT);
    return m;
}

TEST(DrawHTML, WrapsAtWhiteSpaceAndWidensForLongWords)
{
    TestSurface s(300, 100);
    const int h = line_height(s);
    const int one = s.text_width(L"alpha");
    const int both = s.text_width(L"alpha beta");

    Measure wide = measure(s, L"alpha beta", 300);
    // The returned height is two more than the rectangle's: for one line the result is h + 2 while
    // the bottom stays at h.
    EXPECT_EQ(wide.result, h + 2);
    EXPECT_EQ(wide.rect.right, both);
    EXPECT_EQ(wide.rect.bottom, h);

    // The width holds the first word but not both, so the tab becomes the line break, and the
    // rectangle shrinks to the wider line.
    Measure narrow = measure(s, L"alpha\tbeta", one + 2);
    EXPECT_EQ(narrow.result, 2 * h + 2);
    EXPECT_EQ(narrow.rect.right, one);

    Measure unwrapped = measure(s, L"alpha beta", one + 2, 0);
    EXPECT_EQ(unwrapped.result, h + 2) << "without DT_WORDBREAK the line only widens";

    // A single word has no place to break, so the rectangle grows past the 10 pixels given and the
    // text stays on one line.
    Measure word = measure(s, L"alphabetagamma", 10);
    EXPECT_EQ(word.rect.right, s.text_width(L"alphabetagamma"));
    EXPECT_EQ(word.result, h + 2);

    // Drawing returns the offset of the last line.
    RECT r{0, 0, one + 2, 100};
    EXPECT_EQ(DrawHTML(s.dc, L"alpha beta", -1, &r, DT_WORDBREAK), h);
    EXPECT_TRUE(s.touched(0, h, one, h));
}

TEST(DrawHTML, LineAndParagraphBreaks)
{
    TestSurface s(300, 100);
    const int h = line_height(s);
    struct Row {
        const char* name;
        const wchar_t* text;
        UINT format;
        // Top of the last line, which is what drawing returns. A paragraph break moves down by 3 *
        // h / 2, so with h = 15 the second paragraph starts at 45 / 2 = 22.
        int offset;
        const wchar_t* width_of;
    } rows[] = {
        {"br breaks the line", L"one<br>two", 0, h, L"three"},
        {"br swallows the blanks after it", L"one <br> two", 0, h, L"three"},
        {"single line ignores br, no blank", L"one <br> two", DT_SINGLELINE, 0, L"onetwo"},
        {"p at the very start", L"<p>one", 0, 0, L"one"},
        {"p between words", L"one<P>two", 0, 3 * h / 2, L"three"},
        {"p case and long name", L"one<para>two", 0, 3 * h / 2, L"three"},
    };
    for (const Row& r : rows) {
        RECT rect{0, 0, 300, 100};
        EXPECT_EQ(DrawHTML(s.dc, r.text, -1, &rect, r.format), r.offset) << r.name;
        Measure m = measure(s, r.text, 300, r.format);
        // Measuring adds the last line's own height and the extra 2 to the offset that drawing
        // returns.
        EXPECT_EQ(m.result, r.offset + h + 2) << r.name;
        if (r.format & DT_SINGLELINE) {
            EXPECT_EQ(m.rect.right, s.text_width(r.width_of)) << r.name;
        }
    }
}

TEST(DrawHTML, UnknownTagsAndStyles)
{
    TestSurface s(300, 40);
    struct Row {
        const char* name;
        const wchar_t* text;
        // Plain text whose width the tagged text must match: consumed markup adds no width,
        // literal markup adds its characters.
        const wchar_t* same_width_as;
    } rows[] = {
        {"unknown opening tag is literal", L"<x>a", L"<x>a"},
        {"unknown closing tag is dropped", L"a</x>b", L"ab"},
        {"table tag with attributes is literal", L"<b x>a", L"<b x>a"},
        {"closing tags end styles", L"<i>a</i>", L"a"},
        {"font tag without its end", L"a<font color=#FF0000", L"a"},
        {"lone opening bracket", L"a <", L"a <"},
    };
    for (const Row& r : rows) {
        Measure m = measure(s, r.text, 300, 0);
        EXPECT_EQ(m.rect.right, s.text_width(r.same_width_as)) << r.name;
    }

    // A style tag's name may run on: "bold" acts as b.
    HFONT bold = test_font(-13, FW_BOLD);
    HGDIOBJ old = SelectObject(s.dc, bold);
    const int bold_width = s.text_width(L"Word");
    // The bold font has to leave the device context before it is deleted, and the measurements
    // below must start from the surface's normal font.
    SelectObject(s.dc, old);
    DeleteObject(bold);
    EXPECT_EQ(measure(s, L"<bold>Word</bold>", 300, 0).rect.right, bold_width);
    EXPECT_EQ(measure(s, L"<strong>Word", 300, 0).rect.right, bold_width);
}

TEST(DrawHTML, UnderlineRunsOnBetweenWords)
{
    TestSurface s(300, 30);
    RECT r{0, 0, 300, 30};
    DrawHTML(s.dc, L"<u>ab cd</u>", -1, &r, 0);
    const int a = s.text_width(L"ab");
    const int space = s.text_width(L" ");
    // The loop samples the column in the middle of the blank over the full height; neither word
    // reaches it, so ink there comes from the underline.
    bool gap_underlined = false;
    for (int y = 0; y < 30; ++y)
        gap_underlined |= s.at(a + space / 2, y) != 0xFFFFFF;
    EXPECT_TRUE(gap_underlined);
}

TEST(DrawHTML, FontColoursAndTheirStack)
{
    {
        TestSurface s(200, 30, -20, FW_BOLD);
        RECT r{0, 0, 200, 30};
        DrawHTML(s.dc, L"<font color=\"#FF0000\">HH</font>", -1, &r, 0);
        // COLORREF keeps red in the low byte, so FF0000 in the tag is 0x0000FF here.
        EXPECT_TRUE(s.has_color(0x0000FF)) << "six digits RRGGBB";
    }
    {
        TestSurface s(200, 30, -20, FW_BOLD);
        RECT r{0, 0, 200, 30};
        DrawHTML(s.dc, L"<font  color=#FF0000>HH</font>HH", -1, &r, 0);
        EXPECT_FALSE(s.has_color(0x0000FF)) << "two blanks: colour unchanged";
        EXPECT_TRUE(s.has_color(0x000000));
    }
    {
        // Thirteen pushes: the first pop goes back to the colour saved by the twelfth.
        std::wstring text;
        const wchar_t* digits = L"0123456789ABCDEF";
        // Push i sets blue to i * 16, so each level has its own colour, #000010 to #0000D0. The
        // twelfth push saves the eleventh's #0000B0; had the thirteenth been saved too, the pop
        // would give #0000C0.
        for (int i = 1; i <= 13; ++i)
            text += std::wstring(L"<font color=#0000") + digits[i] + L"0>";
        text += L"</font>HH";
        TestSurface s(200, 30, -20, FW_BOLD);
        RECT r{0, 0, 200, 30};
        DrawHTML(s.dc, text.c_str(), -1, &r, 0);
        EXPECT_TRUE(s.has_color(RGB(0, 0, 0xB0))) << "the colour of the eleventh push";
    }
    {
        TestSurface s(200, 30, -20, FW_BOLD);
        RECT r{0, 0, 200, 30};
        DrawHTML(s.dc, L"<hl>HH</hl>", -1, &r, 0);
        EXPECT_TRUE(s.has_color(0x0078D838)) << "highlight background";
        // A fresh memory device context has opaque background mode and black text, so these values
        // show that the highlight's settings were undone.
        EXPECT_EQ(GetBkMode(s.dc), OPAQUE) << "the device context's state comes back";
        EXPECT_EQ(GetTextColor(s.dc), 0u);
    }
}

TEST(DrawHTML, StopsAtTheEndOfItsInput)
{
    TestSurface s(200, 40);
    // No terminating zero: every read must stay inside the given length.
    const std::wstring source = L"ab <font color=#00FF00";
    // Each prefix gets its own buffer of n characters, so a read past the end leaves the data and
    // a memory checker can report it. The cuts fall inside the tag name, the attribute and the
    // colour, and each must still measure as one line.
    for (std::size_t n = 1; n <= source.size(); ++n) {
        std::vector<wchar_t> exact(source.begin(), source.begin() + static_cast<long>(n));
        exact.shrink_to_fit();
        RECT r{0, 0, 200, 40};
        const int height = DrawHTML(s.dc, exact.data(), static_cast<int>(n), &r, DT_CALCRECT);
        EXPECT_EQ(height, line_height(s) + 2) << n;
    }
    EXPECT_EQ(DrawHTML(nullptr, L"a", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawHTML(s.dc, nullptr, -1, nullptr, 0), 0);
    // Without a rectangle drawing starts at the current position.
    MoveToEx(s.dc, 50, 10, nullptr);
    s.clear();
    DrawHTML(s.dc, L"HH", -1, nullptr, 0);
    EXPECT_FALSE(s.touched(0, 0, 50, 40));
    EXPECT_TRUE(s.touched(50, 10, 30, 20));
}

TEST(DrawHTML, SurvivesRandomInput)
{
    const std::vector<std::wstring> pieces = {
        L"<", L">", L"/", L"b", L"font", L" color=", L"#", L"'", L"\"", L"FF", L"zz", L"br", L"p", L"sup",
        L"sub", L"hl", L"mk", L"sl", L"u", L" ", L"\t", L"\n", L"\r", L"\u00A0", L"word", L"\u0139", L"</",
    };
    TestSurface s(120, 60);
    // The fixed seed repeats the same number sequence on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(20261221);
    for (int round = 0; round < 400; ++round) {
        std::wstring text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        std::vector<wchar_t> exact(text.begin(), text.end());
        // Cuts the text at a random place from 0 to its full length, so input can also end inside
        // a tag.
        const int length = exact.empty() ? 0 : static_cast<int>(random() % (exact.size() + 1));
        exact.resize(static_cast<std::size_t>(length));
        exact.shrink_to_fit();
        RECT r{0, 0, 120, 60};
        const UINT format = (random() % 2 ? DT_WORDBREAK : 0) | (random() % 2 ? DT_CALCRECT : 0);
        const int result = DrawHTML(s.dc, exact.data(), length, &r, format);
        EXPECT_GE(result, 0) << round;
    }
}

} // namespace
