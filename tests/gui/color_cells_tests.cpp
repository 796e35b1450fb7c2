// Swatches, gradient bars and the checkerboard by their pixels, and the
// colour dialog answered like a person.
#include "gui/color_cells.h"

#include "model/predicate_gradient.h"
#include "platform/dx/color_dialog.h"
#include "platform/vcl/classes.h"
#include "platform/win/gdiplus.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Background for tests that must tell an untouched pixel from a painted one.
constexpr COLORREF magenta = RGB(255, 0, 255);

// A bitmap of the size, filled with one colour.
struct Surface {
    TBitmap bitmap;
    Surface(int w, int h, COLORREF fill) : bitmap(w, h)
    {
        bitmap.Canvas()->Brush()->SetColor(static_cast<TColor>(fill));
        bitmap.Canvas()->FillRect(TRect(0, 0, w, h));
    }
    TCanvas* canvas() { return bitmap.Canvas(); }
    // Reads one pixel back from the bitmap's memory, where it takes four bytes with blue first,
    // while RGB wants red first. For x = 2 these are bytes 10, 9 and 8. Neither coordinate is
    // checked, so callers stay inside the bitmap.
    COLORREF at(int x, int y)
    {
        const auto* line = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
        return RGB(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
    }
};

// A point colour: red, green, blue, alpha from the lowest byte.
std::uint32_t rgba(int r, int g, int b, int a)
{
    // Alpha is converted before the shift, because 255 << 24 does not fit a signed int. For
    // example, rgba(200, 100, 50, 25) gives 0x193264C8. The parts are not masked and have to lie
    // in 0 to 255.
    return static_cast<std::uint32_t>(r | g << 8 | b << 16) | static_cast<std::uint32_t>(a) << 24;
}

// Sets nothing but the type and the colours; the order of the list is the order from left to
// right.
predicate::Gradient gradient(int type, std::initializer_list<std::uint32_t> colors)
{
    predicate::Gradient g;
    g.Type = type;
    for (std::uint32_t c : colors) {
        predicate::Point p;
        p.Color = c;
        g.Points.push_back(p);
    }
    return g;
}

// For blended colours, where rounding may shift a channel by a step or two. Each channel is
// compared on its own.
void expect_near(COLORREF actual, int r, int g, int b, int tolerance, const char* where)
{
    EXPECT_NEAR(GetRValue(actual), r, tolerance) << where;
    EXPECT_NEAR(GetGValue(actual), g, tolerance) << where;
    EXPECT_NEAR(GetBValue(actual), b, tolerance) << where;
}

TEST(ColorCells, CheckerboardTileIsSixBySixWithWhiteTopLeftAndBottomRight)
{
    // Twelve pixels hold two tiles each way, so the repeat is checked along with the tile.
    Surface s(12, 12, magenta);
    gui::FillCheckerboard(s.canvas(), TRect(0, 0, 12, 12), clWhite, gui::CheckerboardGrey);
    const COLORREF grey = RGB(0xBF, 0xBF, 0xBF), white = RGB(255, 255, 255);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // A pixel is white when it lies in the same half of the tile both ways: (0,0) and
            // (3,3) are white, (3,0) is grey.
            bool light = (x % 6 < 3) == (y % 6 < 3);
            EXPECT_EQ(s.at(x, y), light ? white : grey) << x << "," << y;
        }
}

// With alpha 0 the red of the colour must not appear anywhere, not even in the frame. The right
// edge of the rectangle is exclusive, so the frame's last column is 17.
TEST(ColorCells, TransparentSwatchIsCheckerboardInADarkenedGreyFrameWithoutFill)
{
    Surface s(20, 20, RGB(255, 255, 255));
    gui::DrawColorCell(s.canvas(), TRect(2, 2, 18, 18), rgba(255, 0, 0, 0), true);
    // 0xBF is 191, and 191 - 60 = 131, which is 0x83.
    EXPECT_EQ(s.at(2, 2), RGB(0x83, 0x83, 0x83)) << "#BFBFBF darkened by 60";
    EXPECT_EQ(s.at(17, 10), RGB(0x83, 0x83, 0x83));
    EXPECT_EQ(s.at(3, 3), RGB(0xBF, 0xBF, 0xBF)) << "the hatch starts grey at the corner";
    // The squares count from the swatch's corner at 2, under the frame: 2 to 4 are grey and 5 to 7
    // white.
    EXPECT_EQ(s.at(5, 3), RGB(255, 255, 255)) << "and turns white after three pixels";
    EXPECT_EQ(s.at(1, 1), RGB(255, 255, 255)) << "nothing outside";
    // Drawing has released the GDI+ objects it made; one left behind would keep the count above
    // zero.
    EXPECT_EQ(win::GdiplusLiveObjects(), 0);
}

TEST(ColorCells, HalfTransparentUncheckedSwatchFillsAtQuarterOverAHalfCheckerboard)
{
    // Over black: the grey square at opacity 127 gives 95; red at 64 over it.
    Surface s(20, 20, RGB(0, 0, 0));
    gui::DrawColorCell(s.canvas(), TRect(0, 0, 20, 20), rgba(255, 0, 0, 128), false);
    // Worked out, this expects about 135, 71, 71: red gains 160 * 64 / 255 = 40, and the other
    // channels keep 191 of 255 parts.
    expect_near(s.at(1, 1), 95 + (255 - 95) * 64 / 255, 95 * 191 / 255, 95 * 191 / 255, 2, "grey square");
    // White at opacity 127 over black gives 127, and the red on top leads to about 159, 95, 95.
    expect_near(s.at(4, 1), 127 + (255 - 127) * 64 / 255, 127 * 191 / 255, 127 * 191 / 255, 2, "white square");
    // The frame: red darkened by 60 at opacity 127 over the grey square.
    expect_near(s.at(0, 0), 95 + (195 - 95) * 127 / 255, 95 * 128 / 255, 95 * 128 / 255, 2, "frame");
}

TEST(ColorCells, OpaqueSwatchHasNoCheckerboard)
{
    Surface s(10, 10, magenta);
    gui::DrawColorCell(s.canvas(), TRect(0, 0, 10, 10), rgba(0, 128, 255, 255), true);
    EXPECT_EQ(s.at(5, 5), RGB(0, 128, 255));
    // The frame is the colour less 60 in each channel, stopping at zero: 0, 128, 255 becomes 0,
    // 68, 195.
    EXPECT_EQ(s.at(0, 5), RGB(0, 68, 195));
}

TEST(ColorCells, OnePointFillsTheWholeBar)
{
    Surface s(50, 10, magenta);
    // A single point has no partner to fade to, so its colour must reach both ends. The samples
    // include the last column and row, 49 and 9.
    gui::DrawGradient(s.canvas(), TRect(0, 0, 50, 10), gradient(predicate::gtContinuous, {rgba(0, 200, 0, 255)}));
    for (int x : {0, 25, 49})
        for (int y : {0, 9})
            EXPECT_EQ(s.at(x, y), RGB(0, 200, 0)) << x << "," << y;
}

TEST(ColorCells, ContinuousRedToBlueFadesFromTheLeftToTheRightEdge)
{
    Surface s(100, 8, magenta);
    gui::DrawGradient(s.canvas(), TRect(0, 0, 100, 8),
                      gradient(predicate::gtContinuous, {rgba(255, 0, 0, 255), rgba(0, 0, 255, 255)}));
    COLORREF left = s.at(0, 4), middle = s.at(50, 4), right = s.at(99, 4);
    // The edges get limits and not exact values, since the first and last pixels already hold a
    // little of the other colour, and gamma correction makes a small share look large.
    EXPECT_GE(GetRValue(left), 245);
    EXPECT_LE(GetBValue(left), 60);
    EXPECT_LE(GetRValue(right), 60);
    EXPECT_GE(GetBValue(right), 245);
    // Gamma-corrected: the middle is brighter than the plain average.
    EXPECT_GT(GetRValue(middle), 140);
    EXPECT_GT(GetBValue(middle), 140);
    EXPECT_EQ(win::GdiplusLiveObjects(), 0);
}

TEST(ColorCells, DiscreteThreeBlocksOverAHundredPixelsEndAtTheRightEdge)
{
    // Ten pixels wider than the bar, so that a block drawn too far shows up at x 100.
    Surface s(110, 4, magenta);
    const std::uint32_t a = rgba(255, 0, 0, 255), b = rgba(0, 255, 0, 255), c = rgba(0, 0, 255, 255);
    gui::DrawGradient(s.canvas(), TRect(0, 0, 100, 4), gradient(predicate::gtDiscreet, {a, b, c}));
    struct Case {
        int x;
        COLORREF color;
    } cases[] = {{0, RGB(255, 0, 0)}, {32, RGB(255, 0, 0)}, {34, RGB(0, 255, 0)}, {65, RGB(0, 255, 0)},
                 {67, RGB(0, 0, 255)}, {99, RGB(0, 0, 255)}, {100, magenta}};
    for (const Case& k : cases)
        EXPECT_EQ(s.at(k.x, 2), k.color) << "x " << k.x;
}

TEST(ColorCells, EmptyBarShowsTheCheckerboardAndTheGreyFrameOnly)
{
    Surface s(30, 12, magenta);
    predicate::Gradient empty;
    // A gradient without points covers nothing, so it counts as transparent.
    EXPECT_TRUE(gui::NeedsCheckerboard(empty));
    gui::DrawGradientBar(s.canvas(), TRect(0, 0, 30, 12), empty);
    for (int x : {0, 15, 29})
        EXPECT_EQ(s.at(x, 0), RGB(0x80, 0x80, 0x80)) << x;
    EXPECT_EQ(s.at(0, 6), RGB(0x80, 0x80, 0x80));
    // Here the pattern starts with white in the corner, the other way round from the swatch, and
    // the frame is a fixed grey without darkening.
    EXPECT_EQ(s.at(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(s.at(4, 1), RGB(0xBF, 0xBF, 0xBF));
    EXPECT_EQ(s.at(4, 4), RGB(255, 255, 255));
    // An opaque gradient needs no checkerboard.
    EXPECT_FALSE(gui::NeedsCheckerboard(gradient(0, {rgba(1, 2, 3, 255)})));
    // One point just below full opacity is enough, even beside an opaque one.
    EXPECT_TRUE(gui::NeedsCheckerboard(gradient(0, {rgba(1, 2, 3, 255), rgba(1, 2, 3, 254)})));
}

// The colour dialog as a person meets it: the real dialog shows, the test
// edits it and presses a button.
class ColorDialog : public ::testing::Test {
protected:
    void SetUp() override { ui_test::ensure_application(); }
    // Runs on the shown dialog: sets the colour and a custom colour, then
    // accepts or cancels.
    void Answer(QColor color, bool accept)
    {
        // Call Answer before PickColor, which does not return until the dialog is closed. The
        // timer waits in the queue and fires when the dialog's own event loop runs, and by then
        // the dialog is the active modal widget.
        QTimer::singleShot(0, [this, color, accept] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Taken before the edit, so that it holds the colour the dialog was opened with.
            seen = dialog->currentColor();
            // The alpha of 4 is there to be dropped: the test for OK expects this custom colour to
            // come back opaque.
            QColorDialog::setCustomColor(0, QColor(1, 2, 3, 4));
            dialog->setCurrentColor(color);
            accept ? dialog->accept() : dialog->reject();
        });
    }
    QColor seen;
};

TEST_F(ColorDialog, CancelChangesNeitherTheColourNorTheCustomColours)
{
    std::uint32_t color = rgba(10, 20, 30, 40);
    TStringList custom;
    custom.Add(L"FF112233");
    Answer(QColor(200, 100, 50, 25), false);
    EXPECT_FALSE(gui::PickColor(color, &custom, nullptr));
    EXPECT_EQ(seen, QColor(10, 20, 30, 40)) << "the dialog starts with the colour";
    // The dialog was edited before it was cancelled, so unchanged values here mean that the edits
    // were thrown away.
    EXPECT_EQ(color, rgba(10, 20, 30, 40));
    ASSERT_EQ(custom.Count(), 1);
    EXPECT_EQ(custom.Get(0), L"FF112233");
}

TEST_F(ColorDialog, OkTakesColourWithAlphaAndTheCustomColours)
{
    std::uint32_t color = 0; // no colour: the dialog starts at opaque mid-grey
    TStringList custom;
    Answer(QColor(200, 100, 50, 25), true);
    EXPECT_TRUE(gui::PickColor(color, &custom, nullptr));
    EXPECT_EQ(seen, QColor(128, 128, 128, 255));
    EXPECT_EQ(color, rgba(200, 100, 50, 25));
    // The list was empty before; OK fills it with all the dialog's custom slots, not just the one
    // that was changed.
    ASSERT_EQ(custom.Count(), TdxColorDialog::CustomColorCount);
    // The text is hexadecimal with alpha first, so the colour 1, 2, 3 reads FF010203.
    EXPECT_EQ(custom.Get(0), L"FF010203") << "custom colours are opaque";
}

TEST_F(ColorDialog, AnInstalledAnswerThatCancelsRestoresWhatItEdited)
{
    // The installed function takes the place of the real dialog. It edits the colour and the list
    // and then returns false for cancel, so both have something to restore.
    TdxColorDialog::SetTestAnswer([](TdxColorDialog& d) {
        d.SetColor(0xFF00FF00);
        d.CustomColors()->Add(L"FFFFFFFF");
        return false;
    });
    std::uint32_t color = rgba(1, 2, 3, 255);
    TStringList custom;
    EXPECT_FALSE(gui::PickColor(color, &custom, nullptr));
    EXPECT_EQ(color, rgba(1, 2, 3, 255));
    EXPECT_EQ(custom.Count(), 0);
    // The answer is held for the whole class, so it is removed to give later tests the real dialog
    // again.
    TdxColorDialog::SetTestAnswer({});
}

} // namespace
