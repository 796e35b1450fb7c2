// The object-query layer over the test host: property and material walks,
// information caches, filtering, gathering and the colour-update bracket.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/fast_iterator.h"
#include "model/material_iterator.h"
#include "model/object_info.h"
#include "model/predicate.h"
#include "tests/model/model_fixture.h"

namespace {

using lumora_test::ModelFixture;

// An object with one set holding `properties` properties: that many records
// plus the set's own.
std::string ObjectWithProperties(int id, int properties)
{
    // Property i is named "P" plus i and has the value i, so 2 gives {"P0": 0, "P1": 1}. A comma
    // goes before each entry but the first.
    std::string json = "{\"id\": " + std::to_string(id) + ", \"entity\": \"IfcWall\", \"properties\": {\"Big\": {";
    for (int i = 0; i < properties; ++i)
        json += (i ? ", " : "") + std::string("\"P") + std::to_string(i) + "\": " + std::to_string(i);
    return json + "}}}";
}

// "set/name=text" of every property the walk visits.
std::wstring Walk(property::FastIterator& walk)
{
    std::wstring out;
    // Starts from the current position and leaves the walk done, so Load or First has to come
    // before each use.
    for (; !walk.Done(); walk.Next()) {
        objects::Value value;
        // Assign turns the kind, number and text of the record into the display text that is
        // compared.
        value.Assign(walk.Current().valueKind, walk.Current().number, walk.Current().text);
        out += std::wstring(walk.SetName) + L"/" + walk.Current().name + L"=" + value.Text + L" ";
    }
    return out;
}

class ObjectInfo : public ModelFixture {};

TEST_F(ObjectInfo, PropertyBufferIsKeptAndGrownWhenAnAnswerFillsIt)
{
    // With the set's own record the objects need 1000, 1500 and 3 records, while the first buffer
    // holds 1000.
    LoadJson("{\"objects\": [" + ObjectWithProperties(10, 999) + ", " + ObjectWithProperties(11, 1499) + ", " +
             ObjectWithProperties(12, 2) + "]}");
    property::FastIterator walk(PluginId);

    walk.Load(12);
    // 3 records leave the buffer partly empty, so the answer is known to be complete and one call
    // is enough.
    EXPECT_EQ(CallTexts("get_object_properties"), std::vector<std::string>{"get_object_properties(7, 12, 0, buffer, 1000)"});
    EXPECT_EQ(Walk(walk), L"Big/P0=0 Big/P1=1 ");

    // CallTexts lists the calls since the last Clear, so each step clears the log to see only its
    // own.
    host.log.Clear();
    walk.Load(10);
    // A full buffer looks the same whether the answer fits exactly or was cut off. The walk
    // therefore asks for the count with a null buffer and then reads again, here with the same
    // size.
    EXPECT_EQ(CallTexts("get_object_properties"),
              (std::vector<std::string>{"get_object_properties(7, 10, 0, buffer, 1000)",
                                        "get_object_properties(7, 10, 0, null, 0)",
                                        "get_object_properties(7, 10, 0, buffer, 1000)"}))
        << "exactly 1000 records may be more than the buffer holds";
    EXPECT_EQ(walk.Count, 1000);

    host.log.Clear();
    walk.Load(11);
    // The count call reports 1500, the buffer grows to that size and the records are read once
    // more.
    EXPECT_EQ(CallTexts("get_object_properties"),
              (std::vector<std::string>{"get_object_properties(7, 11, 0, buffer, 1000)",
                                        "get_object_properties(7, 11, 0, null, 0)",
                                        "get_object_properties(7, 11, 0, buffer, 1500)"}));
    // The set's own record is not visited, so 1500 records give 1499 properties; numbering from 0
    // makes the last one P1498.
    int properties = 0;
    std::wstring last;
    for (; !walk.Done(); walk.Next(), ++properties)
        last = walk.Current().name;
    EXPECT_EQ(properties, 1499);
    EXPECT_EQ(last, L"P1498");

    host.log.Clear();
    walk.Load(12);
    EXPECT_EQ(CallTexts("get_object_properties"), std::vector<std::string>{"get_object_properties(7, 12, 0, buffer, 1500)"})
        << "the grown buffer serves the following objects";
    EXPECT_EQ(walk.Records.size(), 1500u);
}

TEST(FastIterator, WalksPropertiesWithTheSetOpenedLast)
{
    // Records as a host may give them: a property before any set, a record
    // that is neither set nor property, and an empty set.
    property::FastIterator walk;
    // Kind 1 opens a set and kind 0 is a property. The record keeps a pointer to the name, which
    // is fine for the string literals used here.
    auto record = [](int kind, const wchar_t* name, double number) {
        viewer::PropertySetData data;
        data.kind = kind;
        data.name = name;
        data.valueKind = viewer::ValueInteger;
        data.number = number;
        return data;
    };
    std::vector<viewer::PropertySetData> records = {
        record(0, L"Loose", 1), record(1, L"A", 0),  record(0, L"a1", 2), record(2, L"odd", 0),
        record(0, L"a2", 3),    record(1, L"Empty", 0), record(1, L"B", 0), record(0, L"b1", 4),
    };
    // Fills the walk without a host. std::copy does not enlarge Records, which must already have
    // the room, and Count tells the walk how many entries are valid.
    std::copy(records.begin(), records.end(), walk.Records.begin());
    walk.Count = static_cast<int>(records.size());
    walk.First();
    // "Loose" has an empty set name because no set is open yet. The record of kind 2 does not
    // close set A, and "Empty" leaves no trace because B replaces it before a property follows.
    EXPECT_EQ(Walk(walk), L"/Loose=1 A/a1=2 A/a2=3 B/b1=4 ");

    // First passes over the set record while looking for a property, so SetName is updated even
    // though the walk ends at once.
    walk.Records[0] = record(1, L"First", 0);
    walk.Count = 1;
    walk.First();
    EXPECT_TRUE(walk.Done()) << "a set without properties";
    EXPECT_STREQ(walk.SetName, L"First");
}

TEST_F(ObjectInfo, InformationRecordsAreFetchedOnceForAllObjects)
{
    LoadJson(R"({"objects": [{"id": 100, "entity": "IfcProject", "name": "House", "children": [
        {"id": 101, "entity": "IfcWall", "name": "South wall", "description": "Brick", "link": "wall-101"},
        {"id": 102, "entity": "IfcSlab"}]}]})");
    // Lists 101 a second time: four ids go to the host, but the index has three entries.
    info.ModelObjects.push_back(101);
    EXPECT_EQ(info.EntityText(101), L"IfcWall");
    EXPECT_EQ(info.NameText(101), L"South wall");
    EXPECT_EQ(info.DescriptionText(101), L"Brick");
    EXPECT_EQ(info.NameText(102), L"");
    EXPECT_EQ(info.EntityText(1), L"") << "the all-objects id has no record";
    EXPECT_EQ(info.EntityText(999), L"");
    // The first lookup fetched the records for the whole model. The later ones, including those
    // for the unknown ids 1 and 999, made no further call.
    EXPECT_EQ(CallTexts("get_object_info"), std::vector<std::string>{"get_object_info(7, buffer, buffer, 4)"});
    EXPECT_EQ(info.InfoIndex.size(), 3u) << "a repeated id keeps its first record";
    // The index holds addresses of elements in InfoRecords, so code that moves or resizes the
    // records has to rebuild the index.
    EXPECT_EQ(info.InfoIndex.at(101), &info.InfoRecords[1]);
    EXPECT_EQ(info.ProjectObjects, std::vector<std::uint64_t>{100});

    // Links come from a second host function, which is also called once and does not make the
    // first one run again.
    EXPECT_EQ(info.LinkText(101), L"wall-101");
    EXPECT_EQ(info.LinkText(102), L"");
    EXPECT_EQ(Calls("get_object_info2"), 1u);
    EXPECT_EQ(Calls("get_object_info"), 1u);
}

TEST_F(ObjectInfo, FilterKeepsTheAcceptedModelObjectsInOrder)
{
    LoadSample();
    predicate::Entity walls;
    walls.SetValue(L"IFCWALL");
    // The old content shows that Filter replaces the vector and does not append to it.
    std::vector<std::uint64_t> out = {42, 43};
    info.Filter(out, walls);
    EXPECT_EQ(out, (std::vector<std::uint64_t>{1005, 1006, 1007, 1008, 1009, 1020, 1021, 1022, 1023, 1024}));

    predicate::Bool all(true);
    info.Filter(out, all);
    EXPECT_EQ(out, info.ModelObjects) << "an and-rule without children accepts every object";
    all.Negation = true;
    info.Filter(out, all);
    EXPECT_TRUE(out.empty());
}

TEST_F(ObjectInfo, GatheringKeepsTheFirstValueOfEachPair)
{
    // Width in "Dims" is null in object 10, so the 0.3 of object 11 takes its place. Height
    // already has 2.5, so the 9.0 of object 11 is ignored. "Other" has its own Width, because the
    // set is part of the key.
    LoadJson(R"({"objects": [
        {"id": 10, "properties": {"Dims": {"Width": null, "Height": {"value": 2.5, "unit": "m"}}, "Other": {"Width": 7}}},
        {"id": 11, "properties": {"Dims": {"Width": 0.3, "Height": 9.0}, "Extra": {"Flag": true}}},
        {"id": 12}]})");
    objects::PropertyMap map;
    // This entry must be gone afterwards: gathering starts from an empty map.
    map.emplace(objects::PropertyKey{L"Stale", L"Stale"}, objects::Property());
    info.GatherProperties({10, 11, 12}, map);
    std::wstring dump;
    // The entries come in key order, which goes by property name before set name: Flag, Height,
    // then Width in "Dims" and Width in "Other".
    for (const auto& [key, property] : map) {
        dump += std::wstring(property.SetName) + L"/" + property.PropertyName + L"=" + property.Value.Text;
        // The unit is a narrow string, or null if there is none. It is widened one char at a time,
        // which is enough for the ASCII unit used here.
        dump += property.Unit ? L"[" + std::wstring(property.Unit, property.Unit + std::strlen(property.Unit)) + L"] " : L" ";
    }
    EXPECT_EQ(dump, L"Extra/Flag=yes Dims/Height=2.5[m] Dims/Width=0.3 Other/Width=7 ")
        << "a first value of no kind gives way to a later one";
    // Object 12 has no properties but still costs a call.
    EXPECT_EQ(Calls("get_object_properties"), 3u) << "one call per object with a fresh local buffer";
}

TEST_F(ObjectInfo, GatheringMaterials)
{
    LoadSample();
    objects::MaterialSet set;
    // Names left from an earlier gathering must not survive.
    set.Names.insert(L"Stale");
    info.GatherMaterials({1005, 1015, 1002}, set);
    EXPECT_EQ(set.Names, (std::set<std::wstring>{L"Clay brick", L"Lime plaster", L"Mineral wool", L"Oak", L"Silicate render"}));
    EXPECT_EQ(set.LargestCount, 4);
    EXPECT_FALSE(set.Thicknesses.empty());

    material::Iterator walk(PluginId);
    walk.Load(1002);
    EXPECT_EQ(walk.Count(), 0);
    host.log.Clear();
    walk.Load(1015);
    // Unlike the property walk, this one asks for the count first and then reads exactly that many
    // records.
    EXPECT_EQ(CallTexts("get_object_materials3"),
              (std::vector<std::string>{"get_object_materials3(7, 1015, null, 0)", "get_object_materials3(7, 1015, buffer, 1)"}));
    EXPECT_STREQ(walk.Records[0].name, L"Oak");
}

TEST_F(ObjectInfo, OnlyTheOutermostBracketRedraws)
{
    LoadSample();
    info.BeginColorUpdate();
    info.BeginColorUpdate();
    // The call is made with one bracket inside another. With true it first hides everything
    // through the all-objects id 1 and then shows the listed objects; in the other order the first
    // step would undo the second.
    info.ShowOnly({1005, 1006}, true);
    info.EndColorUpdate();
    // The inner close leaves one bracket open, so the redraw still waits.
    EXPECT_EQ(Calls("invalidate"), 0u);
    info.EndColorUpdate();
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"get_all_objects_id", "set_object_visible", "set_object_visible",
                                                     "set_object_visible", "invalidate"}));
    EXPECT_EQ(CallTexts("set_object_visible"),
              (std::vector<std::string>{"set_object_visible(7, 1, 0, 0)", "set_object_visible(7, 1005, 1, 0)",
                                        "set_object_visible(7, 1006, 1, 0)"}));
    // The nesting must not drop below zero, or the next Begin would no longer count as the
    // outermost.
    info.EndColorUpdate();
    EXPECT_EQ(Calls("invalidate"), 1u) << "an unmatched close does nothing";

    host.log.Clear();
    info.ShowOnly({1005}, false);
    EXPECT_EQ(CallTexts("set_object_visible"),
              (std::vector<std::string>{"set_object_visible(7, 1, 1, 0)", "set_object_visible(7, 1005, 0, 0)"}));
    EXPECT_EQ(Calls("invalidate"), 1u) << "outside a bracket the visibility step redraws itself";

    host.log.Clear();
    // Leaving the block through the exception destroys the scope before the handler runs, which
    // closes the bracket and redraws once.
    try {
        objects::ColorUpdateScope scope(info);
        throw std::runtime_error("colouring failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(info.Nesting, 0);
    EXPECT_EQ(Calls("invalidate"), 1u);
}

} // namespace
