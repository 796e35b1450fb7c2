// The units of the Unit column: families and conversion factors.
#include "gui/column_units.h"

#include <gtest/gtest.h>

namespace {

// Each pair is looked up on its own, and a failing one prints its two names because several cases
// share a single loop.
TEST(ColumnUnits, FactorsWithinAFamilyAndNoneAcrossOrForUnknownNames)
{
    struct Case {
        const char* from;
        const char* to;
        double factor;
    };
    // The factor multiplies a value in the first unit to give the second, so 1 km2 becomes 1e6 m2.
    // Zero means no conversion exists: across families, for a name in the wrong case such as M, or
    // for an empty one.
    const Case cases[] = {
        {"m", "mm", 1000.0},  {"mm", "m", 0.001},   {"m", "m", 1.0},      {"km2", "m2", 1e6},  {"mm3", "m3", 1e-9},
        {"cm2", "mm2", 100.0}, {"t", "kg", 1000.0}, {"kg", "t", 0.001},   {"m", "m2", 0.0},    {"kg", "m", 0.0},
        {"M", "mm", 0.0},     {"", "m", 0.0},       {"m", "ft", 0.0},     {"dm3", "cm3", 1000.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(gui::UnitFactor(c.from, c.to), c.factor) << c.from << " -> " << c.to;
}

TEST(ColumnUnits, FamiliesAreListedInOrder)
{
    EXPECT_EQ(gui::UnitFamily("cm"), (std::vector<std::string>{"mm", "cm", "dm", "m", "km"}));
    EXPECT_EQ(gui::UnitFamily("m3"), (std::vector<std::string>{"mm3", "cm3", "dm3", "m3", "km3"}));
    EXPECT_EQ(gui::UnitFamily("t"), (std::vector<std::string>{"kg", "t"}));
    EXPECT_TRUE(gui::UnitFamily("W/(m2K)").empty());
    // Five lengths take 0 to 4, so 9 fits km2 as the last of five areas.
    EXPECT_EQ(gui::UnitIndex("km2"), 9);
    EXPECT_EQ(gui::UnitIndex("KM2"), -1);
}

} // namespace
