/*
 * Checks how LumoraMap keeps a data tab per object and writes it to the host as properties, and
 * checks the unit tables behind the texts. A test assigns a database row to an object id, which
 * sets the starting quantity from the row's unit of reference, then calls WriteProperties and
 * compares the logged host calls. Assign makes no host call itself, so a change in a tab shows in
 * the host after the next WriteProperties.
 */
#include "data/lumora_map.h"

#include "tests/data/data_test_plugin.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {


// The four references differ, so a total taken from the wrong one shows in the expected lines.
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

class LumoraMapTest : public lumora_test::DataFixture {
protected:
    // The tab of an assigned row carries this name as its ExcelFileName.
    void SetUp() override { plugin.database.fileName = L"/data/db.xlsx"; }
    std::vector<std::string> Properties() const { return Args("add_or_change_object_property"); }
};

// The fifteen properties of one piece row, in their order, with kinds,
// values and units; totals are reference times quantity.
TEST_F(LumoraMapTest, WritesTheFifteenPropertiesOfAPieceRow)
{
    DataRow row = Row(0);
    row.description.clear();  // empty texts are written, not skipped
    // Unit code 0 counts pieces: the quantity is 1 without measuring and the unit is measure type
    // 7, "u", so the totals equal the references.
    plugin.map.Assign(42, row);
    plugin.map.WriteProperties(42);
    const std::vector<std::string> expected = {
        "(42, \"Lumora\", \"Quantity\", 1, \"u\")",
        "(42, \"Lumora\", \"Element IFC\", \"IfcWall\", null)",
        "(42, \"Lumora\", \"Class Lumora\", \"Exterior wall\", null)",
        "(42, \"Lumora\", \"BCCA\", \"21.10.10\", null)",
        "(42, \"Lumora\", \"Unicode\", \"EF_25_10_25\", null)",
        "(42, \"Lumora\", \"Description\", \"\", null)",
        "(42, \"Lumora\", \"Unit of ref.\", \" \", \"u\")",
        "(42, \"Lumora\", \"CO2 Reference\", 0.5, \"t/u\")",
        "(42, \"Lumora\", \"CO2 Total\", 0.5, \"t\")",
        "(42, \"Lumora\", \"H2O Reference\", 2, \"m3/u\")",
        "(42, \"Lumora\", \"H2O Total\", 2, \"m3\")",
        "(42, \"Lumora\", \"Energy Reference\", 800, \"MJ/u\")",
        "(42, \"Lumora\", \"Energy Total\", 800, \"MJ\")",
        "(42, \"Lumora\", \"Budget Reference\", 150, \"EUR/u\")",
        "(42, \"Lumora\", \"Budget Total\", 150, \"EUR\")",
    };
    EXPECT_EQ(Properties(), expected);
    const LumoraDataTab* tab = plugin.map.Find(42);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->ExcelFileName, L"/data/db.xlsx");
    EXPECT_EQ(tab->unit, 7);
}

TEST_F(LumoraMapTest, MeasuredRowsWaitForTheirQuantity)
{
    plugin.map.Assign(5, Row(2));
    plugin.map.WriteProperties(5);
    const std::vector<std::string> lines = Properties();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "(5, \"Lumora\", \"Quantity\", 0, null)");
    EXPECT_EQ(lines[6], "(5, \"Lumora\", \"Unit of ref.\", \" \", \"m2\")");
    EXPECT_EQ(lines[7], "(5, \"Lumora\", \"CO2 Reference\", 0.5, \"t/m2\")");
    EXPECT_EQ(lines[8], "(5, \"Lumora\", \"CO2 Total\", 0, \"t\")");
    EXPECT_EQ(lines[14], "(5, \"Lumora\", \"Budget Total\", 0, \"EUR\")");

    // A measured quantity gives the totals and the measure's unit.
    LumoraDataTab* tab = plugin.map.Find(5);
    // 12.5 times the references 0.5 and 150 gives 6.25 and 1875; type 11 has the text "m2" in the
    // measure table.
    tab->quantity = 12.5;
    tab->unit = 11;
    ClearLog();
    plugin.map.WriteProperties(5);
    ASSERT_EQ(Properties().size(), 15u);
    EXPECT_EQ(Properties()[0], "(5, \"Lumora\", \"Quantity\", 12.5, \"m2\")");
    EXPECT_EQ(Properties()[8], "(5, \"Lumora\", \"CO2 Total\", 6.25, \"t\")");
    EXPECT_EQ(Properties()[14], "(5, \"Lumora\", \"Budget Total\", 1875, \"EUR\")");

    // A new attribution discards the measured quantity.
    plugin.map.Assign(5, Row(1));
    // The tab is changed in place, so a pointer from Find stays good across a new Assign to the
    // same object.
    EXPECT_EQ(tab, plugin.map.Find(5));
    EXPECT_EQ(tab->quantity, 0.0);
    // 0 is also the measure type of "m3"; it does not show as a unit because a quantity of 0 is
    // written with null.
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
    // Repeated with another object's tab in the map: Find returns null for an unknown id and adds
    // no tab for it.
    EXPECT_EQ(plugin.map.Find(1), nullptr);
    plugin.map.WriteProperties(1);
    // Covers Assign as well, which must not call the host.
    EXPECT_TRUE(host.log.Calls().empty());
}

TEST(LumoraUnits, TextsAndMatches)
{
    // The index is the measure type. An empty text means a type without a unit, and 255, past the
    // end of the table, gives the same.
    const char* const measure[] = {"m3", "m2", "m", "m", "m", "m", "", "u", "", "", "m2", "m2", "m2", "",
                                   "m", "m", "m2", "", "", "", "m", "", ""};
    for (int type = 0; type < static_cast<int>(std::size(measure)); ++type) {
        EXPECT_STREQ(MeasureUnitTextNarrow(static_cast<std::uint8_t>(type)), measure[type]) << type;
        EXPECT_EQ(std::wstring(MeasureUnitText(static_cast<std::uint8_t>(type))),
                  std::wstring(measure[type], measure[type] + std::strlen(measure[type])))
            << type;
    }
    EXPECT_STREQ(MeasureUnitTextNarrow(255), "");
    const char* const quantity[] = {"u", "m", "m2", "m3"};
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_STREQ(QuantityUnitTextNarrow(unit), quantity[unit]);
    EXPECT_STREQ(QuantityUnitTextNarrow(4), "");
    EXPECT_STREQ(QuantityUnitTextNarrow(-1), "");
    EXPECT_EQ(std::wstring(QuantityUnitText(3)), L"m3");

    LumoraDataTab squareMetres;
    squareMetres.unitOfRef = 2;
    std::vector<int> matching;
    // An int counter, since a std::uint8_t would wrap to 0 before reaching 256 and loop forever.
    // The matches are the types whose text above is "m2".
    for (int type = 0; type < 256; ++type)
        if (LumoraDataTab::UnitMatches(squareMetres, static_cast<std::uint8_t>(type)))
            matching.push_back(type);
    EXPECT_EQ(matching, (std::vector<int>{1, 10, 11, 12, 16}));
}

}  // namespace
