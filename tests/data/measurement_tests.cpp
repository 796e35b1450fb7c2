/*
 * Feeds measures to the in-process host, runs Measurement and checks the quantities in the map and
 * the host calls. A run reads the host's measures, adds them up per first object, selects those
 * objects and writes their properties; for lengths a second pass then gives the second objects the
 * value of a measure. An object needs a row assigned in the map before it can take a quantity. A
 * run that stores quantities ends with an invalidate call or, after a unit mismatch, with a
 * message box.
 */
#include "data/measurement.h"

#include "data/import.h"
#include "tests/support/xlsx_parts.h"

#include "tests/data/data_test_plugin.h"

#include "platform/vcl/sysutils.h"

#include <gtest/gtest.h>

namespace {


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

// A second of 0 means that the measure names no second object.
struct Measured {
    std::uint64_t object;
    double value;
    std::uint64_t second = 0;
};

class MeasurementTest : public lumora_test::DataFixture {
protected:
    void Measure(std::uint8_t type, const std::vector<Measured>& measures)
    {
        // Cleared first, so a call replaces the measures of the one before it.
        host.ClearMeasures();
        for (const Measured& m : measures)
            host.AddMeasure(type, m.value, m.object, m.second);
    }
    void Run() { Measurement(plugin).Run(); }
    double Quantity(std::uint64_t id) { return plugin.map.Find(id)->quantity; }
    // Cuts a call down to value and unit: (10, "Lumora", "Quantity", 7.5, "m2") becomes 7.5, "m2".
    // There is one entry per write in call order, so the result also tells how often the property
    // was written.
    std::vector<std::string> Property(std::uint64_t id, const std::string& name)
    {
        std::vector<std::string> lines;
        const std::string prefix = "(" + std::to_string(id) + ", \"Lumora\", \"" + name + "\", ";
        for (const std::string& line : Args("add_or_change_object_property"))
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
        return lines;
    }
    std::string Mismatch() { return "Lumora | " + UTF8Encode(Text("txt_oneOrMoreObjectNotEqual")) + " | 16"; }
};

TEST_F(MeasurementTest, AreasOfOneObjectAddUp)
{
    plugin.map.Assign(10, Row(2));
    Measure(kArea, {{10, 4.5}, {10, 3.0}});
    Run();
    EXPECT_EQ(Quantity(10), 7.5);
    EXPECT_EQ(plugin.map.Find(10)->unit, kArea);
    // One entry, so the object is written once with the sum 4.5 + 3.0 and not after each measure.
    EXPECT_EQ(Property(10, "Quantity"), std::vector<std::string>{"7.5, \"m2\""});
    EXPECT_EQ(Property(10, "CO2 Total"), std::vector<std::string>{"15, \"t\""});
    EXPECT_EQ(Args("select"), (std::vector<std::string>{"(1, 0)", "(10, 1)"}));
    EXPECT_EQ(CallNames().back(), "invalidate");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(plugin.manualAttributions, 0);
}

// The second object of length measures takes the value of the latest
// measure naming it, over the sum stored for it in the first pass.
TEST_F(MeasurementTest, LengthsGiveTheSecondObjectTheLatestMeasure)
{
    plugin.map.Assign(1, Row(1));
    plugin.map.Assign(2, Row(1));
    plugin.map.Assign(3, Row(1));
    // First pass: object 1 gets 2 + 3 = 5, object 2 gets 10, object 3 gets 1. Second pass in
    // measure order: 2 takes 2, 3 takes 10, 2 takes 3. Object 9 has no row and is passed over.
    Measure(kLength, {{1, 2.0, 2}, {2, 10.0, 3}, {1, 3.0, 2}, {3, 1.0, 9}});
    Run();
    EXPECT_EQ(Quantity(1), 5.0);
    EXPECT_EQ(Quantity(2), 3.0);
    EXPECT_EQ(Quantity(3), 10.0);
    EXPECT_EQ(Property(2, "Quantity"), (std::vector<std::string>{"10, \"m\"", "2, \"m\"", "3, \"m\""}));
    // Only the first pass selects.
    EXPECT_EQ(host.log.Count("select"), 6u);
}

TEST_F(MeasurementTest, AreaOfAPieceRowIsAMismatchShownOnce)
{
    plugin.map.Assign(1, Row(0));
    plugin.map.Assign(2, Row(0));
    plugin.map.Assign(3, Row(2));
    // Objects 1 and 2 count pieces and keep their quantity 1, object 3 takes its area although
    // others mismatch, and object 4 has no row.
    Measure(kArea, {{1, 4.0}, {2, 5.0}, {3, 6.0}, {4, 1.0}});
    Run();
    EXPECT_EQ(Quantity(1), 1.0);
    EXPECT_EQ(Quantity(2), 1.0);
    EXPECT_EQ(Quantity(3), 6.0);
    EXPECT_EQ(CallNames().back(), "message_box");
    EXPECT_EQ(Messages(), std::vector<std::string>{Mismatch()});
}

TEST_F(MeasurementTest, NoMeasuresIsAnError)
{
    Run();
    EXPECT_EQ(Messages(), std::vector<std::string>{"lumora | " + UTF8Encode(Text("txt.NoMeasurement")) + " | 16"});
    EXPECT_EQ(host.log.Count("invalidate"), 0u);
    EXPECT_EQ(host.log.Count("select"), 0u);
}

// A single measure on an object without data asks for an attribution first.
TEST_F(MeasurementTest, SingleMeasureOnUnattributedObjectOffersAttribution)
{
    Measure(kArea, {{8, 2.5}});
    Run();  // the attribution is cancelled: nothing more, no message
    EXPECT_EQ(plugin.manualAttributions, 1);
    EXPECT_EQ(plugin.map.Find(8), nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(host.log.Count("add_or_change_object_property"), 0u);

    // The tab appears during the run, inside the attribution call, so the run has to look the
    // object up after that call.
    plugin.onManualAttribution = [&] { plugin.map.Assign(8, Row(2)); };
    Run();
    EXPECT_EQ(plugin.manualAttributions, 2);
    EXPECT_EQ(Quantity(8), 2.5);

    // With two measures no attribution is offered.
    Measure(kArea, {{9, 1.0}, {9, 1.0}});
    Run();
    EXPECT_EQ(plugin.manualAttributions, 2);
}

TEST_F(MeasurementTest, ZeroQuantityLosesItsUnit)
{
    plugin.map.Assign(4, Row(2));
    Measure(kArea, {{4, 0.0}});
    Run();
    // A measured 0 is written without a unit, like a quantity not measured yet.
    EXPECT_EQ(Property(4, "Quantity"), std::vector<std::string>{"0, null"});
}

// Measures beyond 10000 show the progress bar, each percent one update.
TEST_F(MeasurementTest, ProgressBarAboveTenThousandMeasures)
{
    // Objects 50, 100 and so on up to 10000 have rows, and the measures name ids from 1 on. Both
    // runs therefore reach the same 200 objects, with two select calls for each, 400 in total.
    for (std::uint64_t id = 1; id <= 200; ++id)
        plugin.map.Assign(id * 50, Row(2));
    const std::string caption = "\"" + UTF8Encode(Text("txt_measurement")) + "\"";
    for (int count : {10000, 10001}) {
        SCOPED_TRACE(count);
        ClearLog();
        std::vector<Measured> measures;
        for (int i = 1; i <= count; ++i)
            measures.push_back({static_cast<std::uint64_t>(i), 1.0});
        Measure(kArea, measures);
        Run();
        if (count == 10000) {
            EXPECT_EQ(host.log.Count("show_progress_bar"), 0u);
            EXPECT_EQ(host.log.Count("update_progress_bar"), 0u);
        } else {
            EXPECT_EQ(Args("show_progress_bar"),
                      (std::vector<std::string>{"(1, 0, " + caption + ")", "(0, 0, " + caption + ")"}));
            const std::vector<std::string> updates = Args("update_progress_bar");
            ASSERT_FALSE(updates.empty());
            EXPECT_EQ(updates.front(), "(1, null, 100, 0)");
            EXPECT_LE(updates.size(), 100u);
        }
        EXPECT_EQ(host.log.Count("select"), 400u);
    }
}

TEST_F(MeasurementTest, CancelledProgressKeepsWhatWasStored)
{
    // 10001 attributed objects; the user cancels at the 50th update.
    std::vector<Measured> measures;
    for (std::uint64_t id = 1; id <= 10001; ++id) {
        plugin.map.Assign(id, Row(1));
        // Even ids name the odd id before them as second object, so an even object gets its
        // quantity from the first pass alone, while an odd one can also get it from the second.
        measures.push_back({id, 2.0, id % 2 == 0 ? id - 1 : 0});
    }
    Measure(kLength, measures);
    // 49 answers let the run go on and the 50th cancels it; at one update per percent that is near
    // measure 5000, between ids 4000 and 6000 checked below.
    host.QueueProgressAnswers(49, true);
    Run();
    EXPECT_EQ(Args("update_progress_bar").back(), "(50, null, 100, 0)");
    EXPECT_EQ(Quantity(4000), 2.0);
    // 6000 is even, so the second pass does not reach it; 9999 gets its 2.0 from measure 10000,
    // which names it.
    EXPECT_EQ(Quantity(6000), 0.0);
    // The pass over second objects runs after the cancel too.
    EXPECT_EQ(Quantity(9999), 2.0);
    EXPECT_FALSE(host.dialogs.progressVisible);
    EXPECT_EQ(CallNames().back(), "invalidate");
}

TEST_F(MeasurementTest, DetailedStateGetsTheSizeTheHostAsks)
{
    Measure(kLength, {{3, 1.5, 4}});
    // ReadMeasures has to size its buffer by what the host reports, here 40 bytes; checking the
    // last byte shows that the data arrived whole.
    host.measures.list[0].data.assign(40, 0xAB);
    Measurement measurement(plugin);
    // Qualified, because the fixture's own Measure function hides the type.
    std::vector<::Measure> measures;
    measurement.ReadMeasures(measures);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0].data.size(), 40u);
    EXPECT_EQ(measures[0].data[39], 0xAB);
    EXPECT_EQ(measures[0].objectId, 3u);
    EXPECT_EQ(measures[0].secondObjectId, 4u);
    EXPECT_EQ(measures[0].value, 1.5);
}

// From the sample workbook to the sample model: import, attribute a wall
// row to a wall, measure its area; the model then holds the property set.
TEST_F(MeasurementTest, SampleDatabaseRowMeasuredOnSampleModel)
{
    LoadSampleModel();
    host.QueueOpenFile({UTF8ToString(testxlsx::SourcePath("samples/lumora_database.xlsx"))});
    Import(plugin, plugin.database).Run();
    ASSERT_EQ(plugin.database.rows.size(), 11u);
    const DataRow& exteriorWall = plugin.database.rows[0];
    plugin.map.Assign(1005, exteriorWall);
    plugin.map.WriteProperties(1005);
    // The two areas add up to 12.5, so the CO2 total becomes 0.095 * 12.5 = 1.1875 and the budget
    // total 165 * 12.5 = 2062.5.
    Measure(kArea, {{1005, 8.0}, {1005, 4.5}});
    Run();

    const teskar::Object* wall = host.GetModel().Find(1005);
    ASSERT_NE(wall, nullptr);
    const teskar::PropertySet* lumora = nullptr;
    for (const teskar::PropertySet& set : wall->propertySets)
        if (std::wstring(set.name) == L"Lumora")
            lumora = &set;
    ASSERT_NE(lumora, nullptr);
    // The properties were written twice, by WriteProperties and by the run, yet there are still
    // 15: a second write changes them and adds none.
    ASSERT_EQ(lumora->properties.size(), 15u);
    auto find = [&](const wchar_t* name) -> const teskar::Property& {
        for (const teskar::Property& property : lumora->properties)
            if (std::wstring(property.name) == name)
                return property;
        throw std::runtime_error("no property");
    };
    EXPECT_EQ(find(L"Quantity").number, 12.5);
    EXPECT_STREQ(find(L"Quantity").unit, "m2");
    EXPECT_EQ(std::wstring(find(L"Class Lumora").text), L"Exterior wall");
    EXPECT_DOUBLE_EQ(find(L"CO2 Total").number, 0.095 * 12.5);
    EXPECT_STREQ(find(L"CO2 Reference").unit, "t/m2");
    EXPECT_DOUBLE_EQ(find(L"Budget Total").number, 165 * 12.5);
}

}  // namespace
