/*
 * Checks how a data row becomes the tab of an object and how that tab reaches the host as
 * properties, by comparing lines of the scripted host's log. Assign fills the tab, a test may then
 * set the quantity as a measurement would, and WriteProperties turns the tab into fifteen calls in
 * a fixed order. The last test covers the two unit tables, by measure type and by unit of
 * reference, and the match between them.
 */
#include "plugin/lumora_map.h"

#include "tests/plugin/data_test_plugin.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testhost::Calls;

// unitOfRef picks the case: 0 is a piece row, 1 to 3 are m, m2 and m3.
DataRow Row(std::int32_t unitOfRef)
{
    DataRow row;
    row.elementIFC = L"IfcWall";
    row.classLumora = L"Exterior wall";
    row.BCCA = L"21.10.10";
    row.uniclass = L"EF_25_10_25";
    row.unitOfRef = unitOfRef;
    row.description = L"Brick wall";
    row.CO2ref = 0.5;
    row.H2Oref = 2;
    row.energyRef = 800;
    row.budgetRef = 150;
    return row;
}

class LumoraMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testhost::StartHost();
        plugin.database.fileName = L"/data/db.xlsx";
    }
    testhost::TestPlugin plugin;
};

// The fifteen properties of one piece row, in their order, with kinds,
// values and units; totals are reference times quantity.
TEST_F(LumoraMapTest, WritesTheFifteenPropertiesOfAPieceRow)
{
    DataRow row = Row(0);
    row.description.clear();  // empty texts are written, not skipped
    plugin.map.Assign(42, row);
    plugin.map.WriteProperties(42);
    const std::vector<std::string> expected = {
        "add_or_change_object_property 42 Lumora \"Quantity\" number 1 unit \"u\"",
        "add_or_change_object_property 42 Lumora \"Element IFC\" text \"IfcWall\" no-unit",
        "add_or_change_object_property 42 Lumora \"Class Lumora\" text \"Exterior wall\" no-unit",
        "add_or_change_object_property 42 Lumora \"BCCA\" text \"21.10.10\" no-unit",
        "add_or_change_object_property 42 Lumora \"Unicode\" text \"EF_25_10_25\" no-unit",
        "add_or_change_object_property 42 Lumora \"Description\" text \"\" no-unit",
        "add_or_change_object_property 42 Lumora \"Unit of ref.\" text \" \" unit \"u\"",
        "add_or_change_object_property 42 Lumora \"CO2 Reference\" number 0.5 unit \"t/u\"",
        "add_or_change_object_property 42 Lumora \"CO2 Total\" number 0.5 unit \"t\"",
        "add_or_change_object_property 42 Lumora \"H2O Reference\" number 2 unit \"m3/u\"",
        "add_or_change_object_property 42 Lumora \"H2O Total\" number 2 unit \"m3\"",
        "add_or_change_object_property 42 Lumora \"Energy Reference\" number 800 unit \"MJ/u\"",
        "add_or_change_object_property 42 Lumora \"Energy Total\" number 800 unit \"MJ\"",
        "add_or_change_object_property 42 Lumora \"Budget Reference\" number 150 unit \"EUR/u\"",
        "add_or_change_object_property 42 Lumora \"Budget Total\" number 150 unit \"EUR\"",
    };
    // The whole log is compared, so an extra host call fails the test just as a missing or moved
    // property does.
    EXPECT_EQ(testhost::log(), expected);
    const LumoraDataTab* tab = plugin.map.Find(42);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->ExcelFileName, L"/data/db.xlsx");
    // Unit 7 is the measure type whose text is "u"; a piece row gets it together with quantity 1,
    // without being measured.
    EXPECT_EQ(tab->unit, 7);
}

TEST_F(LumoraMapTest, MeasuredRowsWaitForTheirQuantity)
{
    plugin.map.Assign(5, Row(2));
    plugin.map.WriteProperties(5);
    const std::vector<std::string> lines = Calls("add_or_change_object_property");
    ASSERT_EQ(lines.size(), 15u);
    // Unit 0 would read as m3 in the table of measure types, so a tab still at quantity 0 is
    // written without a unit.
    EXPECT_EQ(lines[0], "add_or_change_object_property 5 Lumora \"Quantity\" number 0 no-unit");
    EXPECT_EQ(lines[6], "add_or_change_object_property 5 Lumora \"Unit of ref.\" text \" \" unit \"m2\"");
    EXPECT_EQ(lines[7], "add_or_change_object_property 5 Lumora \"CO2 Reference\" number 0.5 unit \"t/m2\"");
    EXPECT_EQ(lines[8], "add_or_change_object_property 5 Lumora \"CO2 Total\" number 0 unit \"t\"");
    EXPECT_EQ(lines[14], "add_or_change_object_property 5 Lumora \"Budget Total\" number 0 unit \"EUR\"");

    // A measured quantity gives the totals and the measure's unit.
    LumoraDataTab* tab = plugin.map.Find(5);
    // Type 11 reads as m2, and the totals follow from the quantity: 0.5 * 12.5 = 6.25 for CO2 and
    // 150 * 12.5 = 1875 for the budget.
    tab->quantity = 12.5;
    tab->unit = 11;
    // Drops the first fifteen lines, so that the indexes below count from the Quantity line again.
    testhost::Reset();
    plugin.map.WriteProperties(5);
    EXPECT_EQ(testhost::log()[0], "add_or_change_object_property 5 Lumora \"Quantity\" number 12.5 unit \"m2\"");
    EXPECT_EQ(testhost::log()[8], "add_or_change_object_property 5 Lumora \"CO2 Total\" number 6.25 unit \"t\"");
    EXPECT_EQ(testhost::log()[14], "add_or_change_object_property 5 Lumora \"Budget Total\" number 1875 unit \"EUR\"");

    // A new attribution discards the measured quantity.
    plugin.map.Assign(5, Row(1));
    // Assigning again refills the tab in place, so the pointer taken from Find earlier still
    // points to it.
    EXPECT_EQ(tab, plugin.map.Find(5));
    EXPECT_EQ(tab->quantity, 0.0);
    EXPECT_EQ(tab->unit, 0);
    plugin.map.Assign(5, Row(0));
    EXPECT_EQ(tab->quantity, 1.0);
    EXPECT_EQ(tab->unit, 7);
}

TEST_F(LumoraMapTest, ObjectsWithoutTabHaveNothingToWrite)
{
    EXPECT_EQ(plugin.map.Find(1), nullptr);
    plugin.map.WriteProperties(1);
    plugin.map.Assign(2, Row(0));
    EXPECT_EQ(plugin.map.Find(1), nullptr);
    plugin.map.WriteProperties(1);
    // Assign fills the map without calling the host, and WriteProperties on an object without a
    // tab does nothing.
    EXPECT_TRUE(testhost::log().empty());
}

TEST(LumoraUnits, TextsAndMatches)
{
    const char* const measure[] = {"m3", "m2", "m", "m", "m", "m", "", "u", "", "", "m2", "m2", "m2", "",
                                   "m", "m", "m2", "", "", "", "m", "", ""};
    for (int type = 0; type < static_cast<int>(std::size(measure)); ++type) {
        EXPECT_STREQ(MeasureUnitTextNarrow(static_cast<std::uint8_t>(type)), measure[type]) << type;
        EXPECT_EQ(std::wstring(MeasureUnitText(static_cast<std::uint8_t>(type))),
                  std::wstring(measure[type], measure[type] + std::strlen(measure[type])))
            << type;
    }
    EXPECT_STREQ(MeasureUnitTextNarrow(255), "");
    // This is a second numbering: 2 is m2 as a unit of reference but m as a measure type, so the
    // two codes must not be mixed.
    const char* const quantity[] = {"u", "m", "m2", "m3"};
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_STREQ(QuantityUnitTextNarrow(unit), quantity[unit]);
    EXPECT_STREQ(QuantityUnitTextNarrow(4), "");
    EXPECT_STREQ(QuantityUnitTextNarrow(-1), "");
    EXPECT_EQ(std::wstring(QuantityUnitText(3)), L"m3");

    LumoraDataTab squareMetres;
    squareMetres.unitOfRef = 2;
    std::vector<int> matching;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int type = 0; type < 256; ++type)
        if (LumoraDataTab::UnitMatches(squareMetres, static_cast<std::uint8_t>(type)))
            matching.push_back(type);
    EXPECT_EQ(matching, (std::vector<int>{1, 10, 11, 12, 16}));
}

}  // namespace
