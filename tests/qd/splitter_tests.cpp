// Splitter faces: beveled groove and ridge, stripes, dots, and none.
#include "qd/splitter.h"
#include "tests/qd/control_fixture.h"

#include <string>

namespace {

// The colours are chosen so that low, high, face and the form behind can each be told apart in a
// single pixel.
struct Splitters : ControlTest {
    QD_splitter* bar = nullptr;
    void SetUp() override
    {
        ControlTest::SetUp();
        bar = add<QD_splitter>(0, 0, 6, 200);
        bar->SetAlign(alLeft);
        bar->SetColor(clWhite);
        bar->setColorBorderLo(clBlack);
        bar->setColorBorderHi(clRed);
    }
    // Columns of one row: 'L' low colour, 'H' high colour, '.' face, '?' other.
    std::string row(int y)
    {
        // Grabs the form and not the bar. Form and bar columns agree because the bar sits at the
        // left edge.
        const QImage image = ui_test::grab(form);
        std::string out;
        for (int x = 0; x < bar->Width(); ++x) {
            const COLORREF c = ui_test::pixel(image, x, y);
            out += c == 0 ? 'L' : c == 0x0000FF ? 'H' : c == 0xFFFFFF ? '.' : '?';
        }
        return out;
    }
};

TEST_F(Splitters, NotBeveledDrawsNothing)
{
    bar->SetBeveled(false);
    EXPECT_EQ(at(3, 100), 0x00FFFFu) << "the form shows through";
}

// Each edge is three columns, low, face, high, and six columns hold two of them. Raised swaps low
// and high.
TEST_F(Splitters, BeveledGrooveAndRidge)
{
    bar->SetBeveled(true);
    EXPECT_EQ(row(100), "L.HL.H");
    bar->setBevelType(bvtRaised);
    EXPECT_EQ(row(100), "H.LH.L");
}

TEST_F(Splitters, DotsAreCentredOnTheBar)
{
    bar->SetBeveled(true);
    bar->setBevelType(bvtDots);
    // Five dots at a spacing of 4 take 20 rows, so the first starts 10 above the middle. At a
    // height of 200 that is row 89, and the others follow at 93, 97, 101 and 105.
    const int y0 = (bar->Height() - 2) / 2 - 10;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row(y0 + 4 * i), "..LL..") << "dot " << i;
        EXPECT_EQ(row(y0 + 4 * i + 2), "......") << "gap " << i;
    }
    EXPECT_EQ(row(y0 - 1), "......");
    bar->setDotCount(0);
    EXPECT_EQ(row(y0), "......") << "no dots: only the face";
}

TEST_F(Splitters, StripesPatternFollowsTheColours)
{
    bar->SetBeveled(true);
    bar->setBevelType(bvtStripes);
    EXPECT_EQ(bar->pattern()->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(bar->pattern()->Canvas()->Pixel(1, 0), clRed);
    EXPECT_EQ(bar->pattern()->Canvas()->Pixel(2, 0), clWhite);
    // A new colour must rebuild the pattern at once. The row then starts with '?', because row
    // knows only black as the low colour.
    bar->setColorBorderLo(clBlue);
    EXPECT_EQ(bar->pattern()->Canvas()->Pixel(0, 0), clBlue);
    EXPECT_EQ(row(0).substr(0, 4), "?H..");
}

} // namespace
