/*
 * Runs a measurement on scripted measures and checks the quantities it leaves in the data map and
 * the host calls it makes. A run sums the measures per object, stores the sum in the object's tab
 * if the unit of reference fits the measure type, and writes the properties; for lengths a second
 * pass then serves the second objects. Rows are attributed and measures scripted before Run, after
 * SetUp has reset the host. What one run leaves for the next is in the plugin's map.
 */
#include "plugin/measurement.h"

#include "tests/plugin/data_test_plugin.h"

#include <gtest/gtest.h>

namespace {

using testhost::Calls;
using testhost::script;

constexpr std::uint8_t kArea = 1;    // "m2"
constexpr std::uint8_t kLength = 2;  // "m"

DataRow Row(std::int32_t unitOfRef)
{
    DataRow row;
    row.elementIFC = L"IfcWall";
    row.BCCA = L"21.10";
    row.unitOfRef = unitOfRef;
    row.CO2ref = 2;
    return row;
}

viewer::MeasureRecord Measured(std::uint64_t object, double value, std::uint64_t second = 0)
{
    viewer::MeasureRecord record;
    record.objectId = object;
    record.value = value;
    record.secondObjectId = second;
    return record;
}

class MeasurementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testhost::StartHost();
        script().texts["txt.NoMeasurement"] = L"No measurement.";
        script().texts["txt_oneOrMoreObjectNotEqual"] = L"Units differ.";
        script().texts["txt_measurement"] = L"Measuring";
    }
    void Run() { Measurement(plugin).Run(); }
    // The object must have a tab, since the result of Find is used without a null check.
    double Quantity(std::uint64_t id) { return plugin.map.Find(id)->quantity; }

    testhost::TestPlugin plugin;
};

TEST_F(MeasurementTest, AreasOfOneObjectAddUp)
{
    plugin.map.Assign(10, Row(2));
    script().measureType = kArea;
    script().measures = {Measured(10, 4.5), Measured(10, 3.0)};
    Run();
    EXPECT_EQ(Quantity(10), 7.5);
    EXPECT_EQ(plugin.map.Find(10)->unit, kArea);
    // Two measures lead to one write, made with the finished sum; CO2 Total is then 7.5 * 2 = 15.
    EXPECT_EQ(Calls("add_or_change_object_property 10 Lumora \"Quantity\""),
              std::vector<std::string>{"add_or_change_object_property 10 Lumora \"Quantity\" number 7.5 unit \"m2\""});
    EXPECT_EQ(Calls("add_or_change_object_property 10 Lumora \"CO2 Total\""),
              std::vector<std::string>{"add_or_change_object_property 10 Lumora \"CO2 Total\" number 15 unit \"t\""});
    EXPECT_EQ(Calls("select"), (std::vector<std::string>{"select 1 0", "select 10 1"}));
    EXPECT_EQ(testhost::log().back(), "invalidate");
    EXPECT_TRUE(Calls("message_box").empty());
    EXPECT_EQ(plugin.manualAttributions, 0);
}

// The second object of length measures takes the value of the latest
// measure naming it, over the sum stored for it in the first pass.
TEST_F(MeasurementTest, LengthsGiveTheSecondObjectTheLatestMeasure)
{
    plugin.map.Assign(1, Row(1));
    plugin.map.Assign(2, Row(1));
    plugin.map.Assign(3, Row(1));
    script().measureType = kLength;
    // The first pass sums by first object: 1 gets 2 + 3 = 5, 2 gets 10 and 3 gets 1. The second
    // pass takes the measures in order and overwrites the second objects: 2 gets 2, 3 gets 10,
    // then 2 gets 3. Object 9 has no tab and is passed over.
    script().measures = {Measured(1, 2.0, 2), Measured(2, 10.0, 3), Measured(1, 3.0, 2), Measured(3, 1.0, 9)};
    Run();
    EXPECT_EQ(Quantity(1), 5.0);
    EXPECT_EQ(Quantity(2), 3.0);
    EXPECT_EQ(Quantity(3), 10.0);
    EXPECT_EQ(Calls("add_or_change_object_property 2 Lumora \"Quantity\""),
              (std::vector<std::string>{"add_or_change_object_property 2 Lumora \"Quantity\" number 10 unit \"m\"",
                                        "add_or_change_object_property 2 Lumora \"Quantity\" number 2 unit \"m\"",
                                        "add_or_change_object_property 2 Lumora \"Quantity\" number 3 unit \"m\""}));
    // Only the first pass selects.
    EXPECT_EQ(Calls("select").size(), 6u);
}

TEST_F(MeasurementTest, AreaOfAPieceRowIsAMismatchShownOnce)
{
    plugin.map.Assign(1, Row(0));
    plugin.map.Assign(2, Row(0));
    plugin.map.Assign(3, Row(2));
    script().measureType = kArea;
    // Objects 1 and 2 are counted in pieces, so they keep quantity 1 and share one message, while
    // 3 still takes its 6. Object 4 has no tab, but with four measures no attribution is offered
    // for it.
    script().measures = {Measured(1, 4.0), Measured(2, 5.0), Measured(3, 6.0), Measured(4, 1.0)};
    Run();
    EXPECT_EQ(Quantity(1), 1.0);
    EXPECT_EQ(Quantity(2), 1.0);
    EXPECT_EQ(Quantity(3), 6.0);
    EXPECT_EQ(Calls("message_box"), std::vector<std::string>{"message_box Lumora | Units differ. | 16"});
    EXPECT_EQ(testhost::log().back(), "message_box Lumora | Units differ. | 16");
}

TEST_F(MeasurementTest, NoMeasuresIsAnError)
{
    Run();
    EXPECT_EQ(testhost::log(),
              (std::vector<std::string>{"get_measure", "message_box lumora | No measurement. | 16"}));
}

// A single measure on an object without data asks for an attribution first.
TEST_F(MeasurementTest, SingleMeasureOnUnattributedObjectOffersAttribution)
{
    script().measureType = kArea;
    script().measures = {Measured(8, 2.5)};
    Run();  // the attribution is cancelled: nothing more, no message
    EXPECT_EQ(plugin.manualAttributions, 1);
    EXPECT_EQ(plugin.map.Find(8), nullptr);
    EXPECT_TRUE(Calls("message_box").empty());
    EXPECT_TRUE(Calls("add_or_change_object_property").empty());

    // Plays the user choosing a row: the tab exists when ManualAttribution returns, and the same
    // run then stores the measure in it.
    plugin.onManualAttribution = [&] { plugin.map.Assign(8, Row(2)); };
    Run();
    EXPECT_EQ(plugin.manualAttributions, 2);
    EXPECT_EQ(Quantity(8), 2.5);

    // With two measures no attribution is offered.
    script().measures = {Measured(9, 1.0), Measured(9, 1.0)};
    Run();
    EXPECT_EQ(plugin.manualAttributions, 2);
}

TEST_F(MeasurementTest, ZeroQuantityLosesItsUnit)
{
    plugin.map.Assign(4, Row(2));
    script().measureType = kArea;
    script().measures = {Measured(4, 0.0)};
    Run();
    EXPECT_EQ(Calls("add_or_change_object_property 4 Lumora \"Quantity\""),
              std::vector<std::string>{"add_or_change_object_property 4 Lumora \"Quantity\" number 0 no-unit"});
}

// Measures beyond 10000 show the progress bar, each percent one update.
TEST_F(MeasurementTest, ProgressBarAboveTenThousandMeasures)
{
    // The ids are 50, 100 and so on up to 10000, so both counts below reach all 200 objects.
    for (std::uint64_t id = 1; id <= 200; ++id)
        plugin.map.Assign(id * 50, Row(2));
    script().measureType = kArea;
    for (int count : {10000, 10001}) {
        SCOPED_TRACE(count);
        // Reset empties the script as well as the log, so text, type and measures are given again;
        // the map keeps its tabs.
        testhost::Reset();
        script().texts["txt_measurement"] = L"Measuring";
        script().measureType = kArea;
        for (int i = 1; i <= count; ++i)
            script().measures.push_back(Measured(static_cast<std::uint64_t>(i), 1.0));
        Run();
        const std::vector<std::string> bars = Calls("show_progress_bar");
        if (count == 10000) {
            EXPECT_TRUE(bars.empty());
            EXPECT_TRUE(Calls("update_progress_bar").empty());
        } else {
            EXPECT_EQ(bars, (std::vector<std::string>{"show_progress_bar 1 0 Measuring", "show_progress_bar 0 0 Measuring"}));
            const std::vector<std::string> updates = Calls("update_progress_bar");
            ASSERT_FALSE(updates.empty());
            EXPECT_EQ(updates.front(), "update_progress_bar 1 (null) 100 0");
            EXPECT_LE(updates.size(), 100u);
        }
        // Two calls for each of the 200 attributed objects; measures of objects without a tab
        // select nothing.
        EXPECT_EQ(Calls("select").size(), 400u);
    }
}

TEST_F(MeasurementTest, CancelledProgressKeepsWhatWasStored)
{
    // 10001 measures on 10001 attributed objects; cancel at 50 percent.
    for (std::uint64_t id = 1; id <= 10001; ++id) {
        plugin.map.Assign(id, Row(1));
        // An even id names the odd id before it as second object, so measure 10000 carries its 2.0
        // to object 9999.
        script().measures.push_back(Measured(id, 2.0, id % 2 == 0 ? id - 1 : 0));
    }
    script().measureType = kLength;
    script().cancelAt = 50;
    Run();
    EXPECT_EQ(Calls("update_progress_bar").back(), "update_progress_bar 50 (null) 100 0");
    // Half of 10001 measures is near measure 5000: 4000 is stored by then, 6000 is not, and being
    // even it is no measure's second object.
    EXPECT_EQ(Quantity(4000), 2.0);
    EXPECT_EQ(Quantity(6000), 0.0);
    // The pass over second objects runs after the cancel too.
    EXPECT_EQ(Quantity(9999), 2.0);
    EXPECT_EQ(Calls("show_progress_bar").back(), "show_progress_bar 0 0 Measuring");
    EXPECT_EQ(testhost::log().back(), "invalidate");
}

TEST_F(MeasurementTest, DetailedStateGetsTheSizeTheHostAsks)
{
    // Differs from the script's default of 12, so a fixed size would fail the check below.
    script().measureDataSize = 40;
    script().measures = {Measured(3, 1.5, 4)};
    Measurement measurement(plugin);
    std::vector<Measure> measures;
    measurement.ReadMeasures(measures);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0].data.size(), 40u);
    // This is the last of the 40 bytes, which a shorter buffer would lack.
    EXPECT_EQ(measures[0].data[39], 0xAB);
    EXPECT_EQ(measures[0].objectId, 3u);
    EXPECT_EQ(measures[0].secondObjectId, 4u);
    EXPECT_EQ(measures[0].value, 1.5);
}

}  // namespace
