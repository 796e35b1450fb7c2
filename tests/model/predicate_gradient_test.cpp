/*
 * Checks the colour arithmetic of gradients: blending two packed colours, looking a colour up by
 * number, text or yes/no, spreading point values evenly and taking colours over from another
 * gradient. Make builds a gradient from value and colour pairs, while Values and Colors read one
 * field of all points back so that a whole gradient compares in one step. List gradients need more
 * preparation: the texts are set on the points first, and RebuildIndex must follow before a text
 * is looked up. A lookup that finds nothing answers NoColor.
 */
#include "model/predicate_gradient.h"
#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace {

using namespace predicate;

// Red sits in the lowest byte, green in the next and blue in the third. The top byte is blended
// like the others, as AllFull shows below.
constexpr std::uint32_t Red = 0x000000FF;
constexpr std::uint32_t Green = 0x0000FF00;
constexpr std::uint32_t Blue = 0x00FF0000;
constexpr std::uint32_t AllZero = 0x00000000;
constexpr std::uint32_t AllFull = 0xFFFFFFFF;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Fills in values and colours only. Texts and the text index are left to the caller, so a list
// gradient isn't ready for lookups when it is returned.
Gradient Make(int type, std::initializer_list<std::pair<double, std::uint32_t>> points)
{
    Gradient gradient;
    gradient.Type = type;
    for (auto [value, color] : points) {
        Point point;
        point.Value = value;
        point.Color = color;
        gradient.Points.push_back(point);
    }
    return gradient;
}

// Each byte moves from the first colour to the second by itself, and the result loses its
// decimals: halfway from 0 to 255 is 127.5, kept as 7F. With a fraction of 300 and a step of one
// the result is 300, or 12C in hex, of which 2C remains.
TEST(Gradient, InterpolationTruncatesEveryByte)
{
    EXPECT_EQ(InterpolateColor(AllZero, AllFull, 0.5), 0x7F7F7F7Fu);
    EXPECT_EQ(InterpolateColor(AllZero, AllFull, 0), AllZero);
    EXPECT_EQ(InterpolateColor(AllZero, AllFull, 1), AllFull);
    // The low byte falls from 200 to 100, so half the way is 150, or 96 in hex.
    EXPECT_EQ(InterpolateColor(0x000000C8, 0x00000064, 0.5), 0x00000096u);  // downwards per byte
    // A quarter of 255 is 63.75, so blue rises to 3F, while red drops to 191.25 and is stored as
    // BF.
    EXPECT_EQ(InterpolateColor(Red, Blue, 0.25), 0x003F00BFu);
    // Fractions outside 0..1 wrap to the low eight bits; NaN gives nothing.
    EXPECT_EQ(InterpolateColor(AllZero, 0x00000001, 300), 0x0000002Cu);
    EXPECT_EQ(InterpolateColor(AllZero, AllFull, NaN), 0u);
}

TEST(Gradient, ContinuousLookup)
{
    Gradient gradient = Make(gtContinuous, {{0, AllZero}, {10, AllFull}});
    // Values outside the points take the colour of the nearer end: -3 counts as 0 and 12 as 10.
    // NaN belongs to no interval and gets no colour.
    const std::pair<double, std::uint32_t> rows[] = {
        {5, 0x7F7F7F7F}, {-3, AllZero}, {0, AllZero}, {10, AllFull}, {12, AllFull}, {NaN, NoColor}};
    for (auto [x, color] : rows)
        EXPECT_EQ(gradient.ColorForValue(x), color) << x;
    EXPECT_EQ(gradient.ColorForNumber(5), 0x7F7F7F7Fu);

    // An inner point's value gives exactly its colour.
    Gradient three = Make(gtContinuous, {{0, Red}, {10, Green}, {20, Blue}});
    // The value 10 ends one interval and starts the next; both must agree on Green with no
    // blending error.
    EXPECT_EQ(three.ColorForValue(10), Green);
    // Of two points at one value, the interval after them decides.
    Gradient flat = Make(gtContinuous, {{0, Red}, {5, Green}, {5, Blue}, {10, Red}});
    EXPECT_EQ(flat.ColorForValue(5), Blue);
}

TEST(Gradient, DiscreteLookupTakesTheUpperPoint)
{
    // Between two points the upper one gives the colour, so 5 is Green, and 10 already belongs to
    // the interval that ends at 20. The first point is the exception: 0 and anything below it give
    // Red. Past the last point the colour stays Blue.
    Gradient gradient = Make(gtDiscreet, {{0, Red}, {10, Green}, {20, Blue}});
    const std::pair<double, std::uint32_t> rows[] = {
        {0, Red}, {5, Green}, {10, Blue}, {15, Blue}, {25, Blue}, {-1, Red}, {NaN, NoColor}};
    for (auto [x, color] : rows) {
        EXPECT_EQ(gradient.ColorForInterval(x), color) << x;
        EXPECT_EQ(gradient.ColorForNumber(x), color) << x;
    }
    // One point forms no interval, so its colour answers for every number tried, below, at and
    // above its value.
    Gradient one = Make(gtDiscreet, {{3, Green}});
    for (double x : {-100.0, 3.0, 100.0})
        EXPECT_EQ(one.ColorForNumber(x), Green) << x;
}

TEST(Gradient, NothingToLookUp)
{
    Gradient empty;
    for (int type : {gtContinuous, gtDiscreet, gtList}) {
        empty.Type = type;
        EXPECT_EQ(empty.ColorForNumber(1), NoColor);
    }
    // The loop leaves the type at gtList, so the text and yes/no lookups meet a list gradient
    // without points.
    EXPECT_EQ(empty.ColorForText(L""), NoColor);
    EXPECT_EQ(empty.ColorForBool(true), NoColor);
    EXPECT_EQ(empty.ColorAtFraction(1, 1), NoColor);

    // Type 3 lies outside the three known types. Even 0, the exact value of a point, finds no
    // colour.
    Gradient unknown = Make(3, {{0, Red}, {10, Green}});
    EXPECT_EQ(unknown.ColorForNumber(5), NoColor);
    EXPECT_EQ(unknown.ColorForNumber(0), NoColor);
}

TEST(Gradient, ListLookupByExactText)
{
    // List points are found by their text, so their values stay at NoValue.
    Gradient gradient = Make(gtList, {{NoValue, Red}, {NoValue, Green}, {NoValue, Blue}, {NoValue, 0x00010101}});
    gradient.Points[0].Text = L"Wall";
    gradient.Points[1].Text = L"wall";
    gradient.Points[2].Text = L"Slab";
    gradient.Points[3].Text = L"Slab";
    gradient.RebuildIndex();
    // Four points give three entries because the two Slab points share one. Wall and wall stay
    // apart, as case counts.
    EXPECT_EQ(gradient.TextIndex.size(), 3u);
    EXPECT_EQ(gradient.ColorForText(L"Wall"), Red);
    EXPECT_EQ(gradient.ColorForText(L"wall"), Green);
    EXPECT_EQ(gradient.ColorForText(L"WALL"), NoColor);
    EXPECT_EQ(gradient.ColorForText(L"Slab"), 0x00010101u);  // the later point wins

    // An index left stale by an edit never reads past the points.
    gradient.Points.resize(1);
    // RebuildIndex hasn't run since the resize, so the index still knows Slab although its points
    // are gone. Wall, at position 0, remains valid.
    EXPECT_EQ(gradient.ColorForText(L"Slab"), NoColor);
    EXPECT_EQ(gradient.ColorForText(L"Wall"), Red);
}

TEST(Gradient, NumbersThroughTheListByTheirText)
{
    // Numbers are matched by their formatted text, so "1.5" is found only while the decimal
    // separator is a point.
    SetUserLocale("en_US");
    Gradient gradient = Make(gtList, {{NoValue, Red}, {NoValue, Green}, {NoValue, Blue}});
    gradient.Points[0].Text = L"1.5";
    gradient.Points[1].Text = L"2";
    gradient.Points[2].Text = L"0.333333";
    gradient.RebuildIndex();
    // The number is rounded to six decimals before the search: 1.4999999 becomes "1.5" and a third
    // becomes "0.333333". There is no nearest match, so 2.5 finds nothing.
    const std::pair<double, std::uint32_t> rows[] = {
        {1.5, Red}, {2.0, Green}, {1.0 / 3.0, Blue}, {1.4999999, Red}, {2.5, NoColor}};
    for (auto [x, color] : rows) {
        EXPECT_EQ(gradient.ColorForNumberText(x), color) << x;
        EXPECT_EQ(gradient.ColorForNumber(x), color) << x;
    }
}

TEST(Gradient, YesNoThroughTheList)
{
    // The lookup uses the lower-case texts, so the point with the capital Yes is a separate entry
    // and its Blue never comes back.
    Gradient gradient = Make(gtList, {{NoValue, Red}, {NoValue, Green}, {NoValue, Blue}});
    gradient.Points[0].Text = L"yes";
    gradient.Points[1].Text = L"no";
    gradient.Points[2].Text = L"Yes";
    gradient.RebuildIndex();
    EXPECT_EQ(gradient.ColorForBool(true), Red);
    EXPECT_EQ(gradient.ColorForBool(false), Green);
}

std::vector<double> Values(const Gradient& gradient)
{
    std::vector<double> values;
    for (const Point& point : gradient.Points)
        values.push_back(point.Value);
    return values;
}

TEST(Gradient, SpreadValues)
{
    Gradient gradient = Make(gtContinuous, {{0, Red}, {7, NoColor}, {8, NoColor}, {30, NoColor}});
    // The end values 0 and 30 stay, and the inner ones move to even steps of 30 / 3 = 10. False
    // doesn't mean that nothing was spread; it means that an end has a colour.
    EXPECT_FALSE(gradient.SpreadValues(false));
    EXPECT_EQ(Values(gradient), (std::vector<double>{0, 10, 20, 30}));

    // Without force: only continuous gradients with a colour at an end.
    struct Row {
        int type;
        std::uint32_t first, last;
        // Overrides the conditions on type and end colours, as the last row shows.
        bool force;
        bool spread;
        // The expected return value, true when both ends lack a colour. It is independent of the
        // spread: the second row returns true with its values untouched, the last returns true
        // after moving them.
        bool noEndColor;
    } rows[] = {
        {gtContinuous, NoColor, Blue, false, true, false},
        {gtContinuous, NoColor, NoColor, false, false, true},
        {gtDiscreet, Red, Blue, false, false, false},
        {gtList, Red, Blue, false, false, false},
        {gtDiscreet, NoColor, NoColor, true, true, true},
    };
    for (const Row& row : rows) {
        Gradient g = Make(row.type, {{0, row.first}, {7, NoColor}, {8, NoColor}, {30, row.last}});
        EXPECT_EQ(g.SpreadValues(row.force), row.noEndColor) << row.type;
        EXPECT_EQ(Values(g), row.spread ? (std::vector<double>{0, 10, 20, 30}) : (std::vector<double>{0, 7, 8, 30}))
            << row.type << " " << row.force;
    }

    // With two points there is nothing between the ends to move, even when forced.
    Gradient two = Make(gtContinuous, {{3, Red}, {9, Blue}});
    two.SpreadValues(true);
    EXPECT_EQ(Values(two), (std::vector<double>{3, 9}));
    // Without points there is no first or last one to read, so the call has to give up before it
    // looks at the ends.
    Gradient none;
    EXPECT_FALSE(none.SpreadValues(true));
}

std::vector<std::uint32_t> Colors(const Gradient& gradient)
{
    std::vector<std::uint32_t> colors;
    for (const Point& point : gradient.Points)
        colors.push_back(point.Color);
    return colors;
}

TEST(Gradient, TakeColorsFrom)
{
    Gradient source = Make(gtContinuous, {{0, AllZero}, {1, AllFull}});
    Gradient target = Make(gtList, {{5, Red}, {6, Red}, {7, Red}});
    target.Points[1].Text = L"keep";
    target.TakeColorsFrom(source);
    // Three targets sample the source at 0/2, 1/2 and 2/2, so the middle one gets the blend. Their
    // own values 5, 6 and 7 play no part and are kept, as are the texts and the type.
    EXPECT_EQ(Colors(target), (std::vector<std::uint32_t>{AllZero, 0x7F7F7F7F, AllFull}));
    EXPECT_EQ(Values(target), (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(target.Points[1].Text, L"keep");
    EXPECT_EQ(target.Type, gtList);

    // A single target would need a fraction with a zero denominator; it loses its Red and ends
    // with NoColor.
    Gradient single = Make(gtContinuous, {{0, Red}});
    single.TakeColorsFrom(source);
    EXPECT_EQ(Colors(single), (std::vector<std::uint32_t>{NoColor}));

    Gradient fromOne = Make(gtContinuous, {{0, Red}, {1, Red}, {2, Red}});
    // A source with one point has no interval to sample, so every target colour is overwritten
    // with NoColor.
    fromOne.TakeColorsFrom(Make(gtContinuous, {{0, Blue}}));
    EXPECT_EQ(Colors(fromOne), (std::vector<std::uint32_t>{NoColor, NoColor, NoColor}));

    // Taking colours from itself samples the colours as they were.
    Gradient self = Make(gtContinuous, {{0, AllZero}, {1, AllFull}, {2, AllFull}});
    self.TakeColorsFrom(self);
    EXPECT_EQ(Colors(self), (std::vector<std::uint32_t>{AllZero, AllFull, AllFull}));
}

TEST(Gradient, ColorAtFraction)
{
    Gradient gradient = Make(gtContinuous, {{0, Red}, {100, Green}, {200, Blue}});
    EXPECT_EQ(gradient.ColorAtFraction(4, 4), Blue);
    EXPECT_EQ(gradient.ColorAtFraction(0, 4), Red);
    // Two of four steps is half the way, which falls exactly on the middle point.
    EXPECT_EQ(gradient.ColorAtFraction(2, 4), Green);
    EXPECT_EQ(gradient.ColorAtFraction(1, 0), NoColor);
    // Unlike a value past the end in a continuous lookup, a fraction above one isn't pulled back
    // to the last colour.
    EXPECT_EQ(gradient.ColorAtFraction(5, 4), NoColor);  // beyond the last point
}

TEST(Gradient, ContentAndName)
{
    Gradient gradient;
    EXPECT_EQ(gradient.ElementName(), L"Gradient");
    EXPECT_FALSE(gradient.HasContent());
    // One point in its default state is enough, although such a point has no content by itself.
    gradient.Points.emplace_back();
    EXPECT_TRUE(gradient.HasContent());

    // A copy takes type, points and index.
    gradient.Type = gtList;
    gradient.Points[0].Text = L"a";
    gradient.RebuildIndex();
    Gradient copy = gradient;
    EXPECT_EQ(copy.Type, gtList);
    // The index is copied along with the points, so the copy needs no RebuildIndex of its own.
    EXPECT_EQ(copy.TextIndex.count(L"a"), 1u);
}

}  // namespace
