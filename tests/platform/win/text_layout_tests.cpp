// Text layout of DrawTextW on long texts: the lines that come out, and work
// bounded by what the text holds (measuring) and what the rectangle shows
// (lines kept for drawing).
#include "platform/win/gdi.h"
#include "platform/win/text_layout.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

// A white 200 x 60 bitmap with an 11-pixel font; the layout's counters
// start from zero.
struct Page {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(200, 60, 1, 24, nullptr);
    HFONT font = nullptr;
    TEXTMETRICW tm{};
    Page()
    {
        SelectObject(dc, bitmap);
        LOGFONTW lf{};
        // Negative, so the 11 pixels are the character height and tmHeight may be larger; the
        // tests work with tmHeight.
        lf.lfHeight = -11;
        std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
        font = CreateFontIndirectW(&lf);
        SelectObject(dc, font);
        GetTextMetricsW(dc, &tm);
        RECT all{0, 0, 200, 60};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        // The counters are shared by the whole process, so they are cleared last, once the page is
        // set up.
        win::text_layout_stats() = {};
    }
    ~Page()
    {
        // Deleting the DC first releases the bitmap and the font, which could not be deleted while
        // selected.
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    int width(const std::wstring& t)
    {
        SIZE sz{};
        GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &sz);
        return sz.cx;
    }
    // The right and bottom edges are left out: inked(100, 0, 200, 60) starts at the first column
    // beyond a rectangle that ends at 100.
    bool inked(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (GetPixel(dc, x, y) != white)
                    return true;
        return false;
    }
};

std::wstring repeated(const std::wstring& piece, std::size_t times)
{
    std::wstring text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(LongText, MeasuringCountsEveryLineAndKeepsNone)
{
    Page page;
    // "abcd " 200,000 times, three words to a line: a million characters.
    const std::wstring text = repeated(L"abcd ", 200000);
    // Three words without the blank after them. The case adds one pixel, so three words fit on a
    // line and a fourth does not.
    const int line = page.width(L"abcd abcd abcd");
    struct Case {
        const char* name;
        std::wstring text;
        int width;
        UINT format;
        int lines;
    };
    const Case cases[] = {
        {"words", text, line + 1, DT_WORDBREAK, 200000 / 3 + 1},
        {"one long word cut by the edit control", std::wstring(1000000, L'x'), page.width(std::wstring(50, L'x')),
         DT_WORDBREAK | DT_EDITCONTROL, 20000},
        {"one long word kept whole", std::wstring(1000000, L'x'), 40, DT_WORDBREAK, 1},
        {"line feeds", repeated(L"ab\r\n", 250000), 40, DT_WORDBREAK, 250001},
    };
    for (const Case& c : cases) {
        // Cleared for each case, as the counters would otherwise add up over the cases.
        win::text_layout_stats() = {};
        RECT r{0, 0, c.width, 20};
        // With DT_CALCRECT nothing is drawn and the height of 20 sets no limit; the return value
        // is the text's full height, so it is compared with lines times tmHeight.
        const int got = DrawTextW(page.dc, c.text.c_str(), static_cast<int>(c.text.size()), &r, c.format | DT_CALCRECT);
        EXPECT_EQ(got, c.lines * page.tm.tmHeight) << c.name;
        EXPECT_EQ(win::text_layout_stats().kept, 0u) << c.name;
        EXPECT_LE(win::text_layout_stats().measured, 2 * c.text.size()) << c.name << ": each character about once";
    }
}

TEST(LongText, DrawingLaysOutOnlyTheLinesTheRectangleShows)
{
    Page page;
    const std::wstring text = repeated(L"abcd ", 200000);
    // Smaller than the page on the right and below, so ink that escapes the rectangle has
    // somewhere to show.
    RECT r{0, 0, 100, 40};
    DrawTextW(page.dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_EDITCONTROL);
    // Room for the whole lines and one cut at the bottom: a tmHeight of 13 would allow 40 / 13 + 1
    // = 4 lines.
    EXPECT_LE(win::text_layout_stats().kept, static_cast<std::size_t>(40 / page.tm.tmHeight + 1));
    EXPECT_LT(win::text_layout_stats().measured, 200u);
    EXPECT_TRUE(page.inked(0, 0, 100, page.tm.tmHeight));
    EXPECT_FALSE(page.inked(100, 0, 200, 60)) << "nothing outside the rectangle";
    EXPECT_FALSE(page.inked(0, 40, 200, 60));
}

TEST(LongText, ALongSingleLineShowsItsVisiblePart)
{
    const std::wstring text(1000000, L'x');
    struct Case {
        const char* name;
        UINT format;
        bool measures_all;  // alignment needs the line's whole width
    };
    const Case cases[] = {
        {"left", DT_SINGLELINE, false},
        {"end ellipsis", DT_SINGLELINE | DT_END_ELLIPSIS, false},
        {"right", DT_SINGLELINE | DT_RIGHT, true},
    };
    for (const Case& c : cases) {
        // A new page for each case gives a clean bitmap and zeroed counters; ink of an earlier
        // case would satisfy the checks below.
        Page page;
        RECT r{10, 10, 110, 30};
        DrawTextW(page.dc, text.c_str(), static_cast<int>(text.size()), &r, c.format);
        EXPECT_EQ(win::text_layout_stats().kept, 1u) << c.name;
        if (!c.measures_all) {
            EXPECT_LT(win::text_layout_stats().measured, 1000u) << c.name;
        }
        // The text is far wider than the 100-pixel rectangle, so whatever the alignment both its
        // edge strips must have ink.
        EXPECT_TRUE(page.inked(10, 10, 20, 30)) << c.name << ": ink at the left end";
        EXPECT_TRUE(page.inked(100, 10, 110, 30)) << c.name << ": ink at the right end";
        EXPECT_FALSE(page.inked(110, 0, 200, 60)) << c.name;
    }
}

} // namespace
