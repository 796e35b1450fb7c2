// Building reports over the in-process test host: object choice, cell
// values, cancelling, colouring by a column and the distinct-values cache.
#include "report/values_cache.h"
#include "platform/win/locale.h"
#include "report/exporter.h"
#include "tests/model/model_fixture.h"
#include "tests/report/sheet_dump.h"

#include <gtest/gtest.h>

namespace {

using exporter::Column;

// A small model: a project with walls, a slab and a door.
const char* const SmallModel = R"({
  "source": "C:/Models/house.ifc",
  "classifications": [
    {"name": "Uniclass", "edition": "2015", "references": [
      {"identification": "EF_25", "name": "Walls and barriers", "references": [
        {"identification": "EF_25_10", "name": "Walls"}]}]},
    {"name": "Omniclass", "references": [{"identification": "21-02", "name": "Shell"}]}
  ],
  "objects": [
    {"id": 100, "entity": "IfcProject", "name": "House", "children": [
      {"id": 101, "entity": "IfcWall", "name": "South wall", "link": "L101", "volume": 3.6,
       "geometry": {"boxes": [[0, 0, 0, 6, 0.2, 3]]},
       "properties": {
         " Element Specific": {"IfcEntity": "IfcWall", "Name": "South wall"},
         "Qto": {"Length": {"value": 2.5, "unit": "m"}, "Width": {"value": 200, "unit": "mm"}, "Mark": 1},
         "Pset": {"Mark": 2, "Note": "n"}},
       "materials": [{"name": "Concrete", "thickness": 0.2}, {"name": "Insulation", "thickness": 0.1},
                     {"name": "Concrete", "thickness": 0.1}],
       "classification": ["EF_25_10", "21-02"]},
      {"id": 102, "entity": "IfcWall", "name": "North wall", "link": "L102",
       "properties": {
         " Element Specific": {"IfcEntity": "IfcWall", "Name": "North wall"},
         "Qto": {"Length": {"value": 4.0, "unit": "m"}, "Mark": 1},
         "Pset": {"Mark": 1}},
       "materials": [{"name": "Concrete", "thickness": 0.2}, {"name": "Concrete", "thickness": 0}]},
      {"id": 103, "entity": "IfcSlab", "name": "Ground slab", "link": "L103",
       "properties": {" Element Specific": {"IfcEntity": "IfcSlab", "Name": "Ground slab"}}},
      {"id": 104, "entity": "IfcDoor", "name": "Front door", "link": "L104",
       "properties": {" Element Specific": {"IfcEntity": "IfcDoor", "Name": "Front door"}}}
    ]}
  ]
})";

// Base of the tests on the small model. GoogleTest builds a new fixture for each test, so columns,
// selector settings and object ids put on the report in one test do not reach the next.
class ReportBuild : public lumora_test::ModelFixture {
protected:
    void SetUp() override
    {
        // The expected texts are written with a decimal point and plain English ordering, so the
        // locale is pinned here instead of being taken from the machine.
        SetUserLocale("en_US");
        LoadJson(SmallModel);
    }

    // Appends a column to the report and returns it for further settings. The report's list holds
    // the object and the tests never delete it. Call order matters: the first column added is cell
    // 0 of each row, which is the number ColumnTexts takes. An empty set lets a property column
    // look in any set.
    Column* Add(std::int32_t type, const std::wstring& name, const std::wstring& set = L"")
    {
        auto* column = report.Columns.Add(new Column);
        column->Type = type;
        column->Name = name;
        column->Set = set;
        return column;
    }

    // The text forms of one column's cells, object rows only, in row order.
    std::string ColumnTexts(std::size_t column)
    {
        // Each text is closed by a semicolon, even an empty one, so the number of objects stays
        // visible: ";;;;" means four objects with empty cells.
        std::string out;
        // Needs a finished Build, as the ids and rows come from it. Each id left in the list must
        // have a row, because the result of the lookup is used without a null check.
        for (std::uint64_t id : report.ObjectIds) {
            const xls::Row* row = report.RowOfObject(id);
            out += Narrow(row->cells[column].value.ToString()) + ";";
        }
        return out;
    }

    // Public parts of the exporter are used directly: tests fill Columns and Selector, call Build,
    // then read ObjectIds and Sheet.
    exporter::Exporter report;
};

// Progress callback that refuses to go on the first time it is asked. By then Build has made one
// row, so a stopped report is not an empty one.
bool StopAtOnce(void*, int) { return false; }

}  // namespace

// Entity is the first default column, followed by name and link. Grouping on it sorts the groups
// by entity, while objects inside a group keep their model order, so South wall stays ahead of
// North wall although it sorts after it by name.
TEST_F(ReportBuild, DefaultColumnsGroupedByEntity)
{
    report.SetDefaultColumns();
    // Must follow SetDefaultColumns, which creates the column being changed.
    report.Columns[0]->Grouping = true;
    report.Build(nullptr, nullptr);
    EXPECT_FALSE(report.NeedsRebuild);
    EXPECT_EQ(report.ProjectPath, L"C:/Models/house.ifc");
    // In the dump a row starts with its number, a group adds its object count in round brackets,
    // and the cells follow in square brackets. Nested rows are indented. Group rows carry the
    // grouping value and leave the other cells empty.
    EXPECT_EQ(DumpSheet(report.Sheet),
              "1 (1) [||]\n"
              "  1.1 [||]\n"
              "2 (1) [IfcDoor||]\n"
              "  2.1 [IfcDoor|Front door|L104]\n"
              "3 (1) [IfcSlab||]\n"
              "  3.1 [IfcSlab|Ground slab|L103]\n"
              "4 (2) [IfcWall||]\n"
              "  4.1 [IfcWall|South wall|L101]\n"
              "  4.2 [IfcWall|North wall|L102]\n")
        << "the project has no entity property, so it groups first, under the empty value";
    // The visible cell text is just L101. The address behind it is put together from the project
    // path and the object's link text, so it depends on ProjectPath being read during Build.
    EXPECT_EQ(report.RowOfObject(101)->cells[2].link, L"teskar://C:/Models/house.ifc?L101");
    // The root counts objects, not rows: 1 + 1 + 1 + 2 gives 5, and the four group rows add
    // nothing.
    EXPECT_EQ(report.Sheet.root.count.value.number, 5);
}

// One column for each way a property value can become cell text. The walls carry all the values;
// the slab and the door have none of these properties and give the two empty cells at the end of
// each expected text.
TEST_F(ReportBuild, PropertyCellsWithUnitsAndSeveralSets)
{
    auto* length = Add(exporter::TypeProperty, L"Length", L"Qto");
    // OriginalName is the unit a value must have to be converted, and TagMultiplier is the factor
    // then used: 2.5 m becomes 2500 and 4.0 m becomes 4000.
    length->Unit.OriginalName = "m";
    length->Unit.TagMultiplier = 1000;
    auto* width = Add(exporter::TypeProperty, L"Width");
    // The wall's width is given in mm, so it does not match this unit and is not treated as a
    // number of metres.
    width->Unit.OriginalName = "m";
    Add(exporter::TypeProperty, L"Mark");
    auto* plain = Add(exporter::TypeProperty, L"Length");
    plain->Unit.OriginalName = "m";
    auto* note = Add(exporter::TypeProperty, L"Note");
    note->Unit.OriginalName = "x";
    report.Selector.Mode = 99;  // the rules: the default include rule takes every object
    report.Build(nullptr, nullptr);
    // The project is the first object taken and has none of the tested properties. Dropping its id
    // leaves the four building elements for ColumnTexts; the sheet itself keeps the project's row.
    // The check makes sure that the erase hits the project and not a wall.
    ASSERT_EQ(report.ObjectIds.front(), 100u);
    report.ObjectIds.erase(report.ObjectIds.begin());
    EXPECT_EQ(ColumnTexts(0), "2500;4000;;;") << "converted only from the original unit";
    EXPECT_EQ(ColumnTexts(1), "200 mm;;;;") << "another unit stays as text with its unit";
    // The south wall has Mark 1 in Qto and 2 in Pset, giving "1; 2". The north wall has 1 in both
    // sets, which collapses to a single "1".
    EXPECT_EQ(ColumnTexts(2), "1; 2;1;;;") << "a column without set gathers every set, once per value";
    EXPECT_EQ(ColumnTexts(3), "2.5;4;;;");
    EXPECT_EQ(ColumnTexts(4), "n ;;;;") << "a value without unit in a column with one ends with a blank";
}

// These columns take their values from geometry, material layers and classification references
// instead of property sets. A column's position again decides which ColumnTexts call reads it.
TEST_F(ReportBuild, ComputedMaterialAndClassificationCells)
{
    Add(exporter::TypeMaterials, L"");
    Add(exporter::TypeVolume, L"");
    Add(exporter::TypeMaterialByName, L"Concrete");
    auto* layer = Add(exporter::TypeLayerMaterial, L"");
    // Index counts layers from zero, so 1 asks for the second layer: Insulation in the south wall
    // and Concrete in the north wall.
    layer->Index = 1;
    auto* third = Add(exporter::TypeLayerThickness, L"");
    third->Index = 2;
    auto* uniclass = Add(exporter::TypeClassification, L"Uniclass");
    uniclass->Edition = L"2015";
    Add(exporter::TypeClassification, L"Omniclass");
    Add(exporter::TypeGroup, L"Group");
    report.Selector.Mode = 99;
    report.Build(nullptr, nullptr);
    report.ObjectIds.erase(report.ObjectIds.begin());
    // Material names follow the layers and repeats are kept, unlike the repeated property values
    // of a column without a set.
    EXPECT_EQ(ColumnTexts(0), "Concrete; Insulation; Concrete;Concrete; Concrete;;;");
    EXPECT_EQ(ColumnTexts(1), "3.6;0;0;0;") << "no geometry gives the number 0";
    // The south wall has Concrete layers of 0.2 and 0.1, which give 0.3. The north wall has 0.2
    // and 0, and the zero turns the whole cell into a mark instead of a sum. The question mark is
    // what Narrow leaves of that mark, so the real character is checked on the wide text below.
    EXPECT_EQ(ColumnTexts(2), "0.3;?;;;") << "thicknesses add up; a zero thickness marks";
    EXPECT_EQ(report.RowOfObject(102)->cells[2].value.text, L"\u2714");
    EXPECT_EQ(report.RowOfObject(102)->cells[2].alignment, 2);
    EXPECT_EQ(ColumnTexts(3), "Insulation;Concrete;;;");
    // Index 2 is the third layer. The south wall's is 0.1 thick, and the north wall has just two
    // layers.
    EXPECT_EQ(ColumnTexts(4), "0.1;;;;") << "a zero thickness and a missing layer stay empty";
    EXPECT_EQ(ColumnTexts(5), "EF_25 Walls and barriers; EF_25_10 Walls;;;;")
        << "the walk passes the broader references on the way";
    EXPECT_EQ(ColumnTexts(6), "21-02 Shell;;;;");
    // A group column gives no text for any of the objects.
    EXPECT_EQ(ColumnTexts(7), ";;;;");
}

// A list gradient picks a colour by matching the cell's text with a point's text. Walls and doors
// have a point here, the slab has none.
TEST_F(ReportBuild, GradientColoursCellsWithAReadableFont)
{
    auto* entity = Add(exporter::TypeProperty, L"IfcEntity");
    entity->Gradient.Type = predicate::gtList;
    entity->Gradient.Points.resize(2);
    entity->Gradient.Points[0].Text = L"IfcWall";
    entity->Gradient.Points[0].Color = 0xFF00FFFF;  // yellow, opaque
    entity->Gradient.Points[1].Text = L"IfcDoor";
    entity->Gradient.Points[1].Color = 0xFFFF0000;  // blue
    // Called after both points have their texts and colours, and before Build needs to find a
    // point by text.
    entity->Gradient.RebuildIndex();
    report.Build(nullptr, nullptr);
    const xls::Cell& wall = report.RowOfObject(101)->cells[0];
    // The top byte of the point's colour is dropped for the cell: 0xFF00FFFF becomes 0x00FFFF. Red
    // is in the lowest byte, which is why this value is yellow. The font turns black on yellow and
    // white on the dark blue of the door.
    EXPECT_EQ(wall.user_fill_color, 0x00FFFFu);
    EXPECT_EQ(wall.user_font_color, 0u);
    const xls::Cell& door = report.RowOfObject(104)->cells[0];
    EXPECT_EQ(door.user_font_color, 0xFFFFFFu);
    // A text without a point leaves the fill unset, which differs from a fill of black.
    EXPECT_EQ(report.RowOfObject(103)->cells[0].user_fill_color, xls::NotSet);
}

// Mode 2 reports the host's selection. The same report is built twice, so the second Build also
// shows that rows follow the new selection.
TEST_F(ReportBuild, ModesTakeTheHostListsAsTheyAre)
{
    report.SetDefaultColumns();
    report.Selector.Mode = 2;
    report.Build(nullptr, nullptr);
    EXPECT_EQ(report.Sheet.root.first_child, nullptr) << "nothing selected";

    // Given against the model order on purpose: sorting the ids would put 101 first and fail the
    // checks.
    host.SetSelection({103, 101});
    report.Build(nullptr, nullptr);
    EXPECT_EQ(report.ObjectIds, (std::vector<std::uint64_t>{103, 101}));
    EXPECT_EQ(DumpSheet(report.Sheet), "1 [IfcSlab|Ground slab|L103]\n2 [IfcWall|South wall|L101]\n");
}

// A stopped Build must leave the flag up, as the sheet holds one of the five objects and cannot
// pass for a complete report.
TEST_F(ReportBuild, StopAfterTheFirstObjectKeepsOneRowAndTheRebuildFlag)
{
    report.SetDefaultColumns();
    report.Build(&StopAtOnce, nullptr);
    EXPECT_TRUE(report.NeedsRebuild);
    EXPECT_EQ(report.Sheet.RowCount(), 1);
    EXPECT_EQ(report.Sheet.root.count.value.number, 1) << "the rows made are still counted";
}

// IsHeavy is asked without a Build, so it works from the columns and the object ids as they stand.
// With 50 columns, 100 objects make 5000 cells and 101 make 5050, the first count over the limit.
TEST_F(ReportBuild, HeavyReports)
{
    report.Columns.Clear();
    for (int i = 0; i < 50; ++i)
        Add(exporter::TypeProperty, L"P" + std::to_wstring(i));
    // The same id repeated is enough here, since just the length of the list matters.
    report.ObjectIds.assign(100, 1);
    EXPECT_FALSE(report.IsHeavy()) << "5000 cells are not more than 5000";
    report.ObjectIds.assign(101, 1);
    EXPECT_TRUE(report.IsHeavy());
    // With no objects the cell count is zero, so the volume column alone makes the report heavy.
    report.ObjectIds.clear();
    Add(exporter::TypeVolume, L"");
    EXPECT_TRUE(report.IsHeavy());
}

// ColorObjects works on a column that belongs to no report. The lengths 2.5 and 4 lie between the
// points 0 and 10, so both walls are coloured, and a single invalidate follows for the whole list.
TEST_F(ReportBuild, ColouringByAColumnUsesOneBracket)
{
    Column column;
    column.Type = exporter::TypeProperty;
    column.Name = L"Length";
    column.Gradient.Points.resize(2);
    column.Gradient.Points[0].Value = 0;
    column.Gradient.Points[0].Color = 0xFF0000FF;
    column.Gradient.Points[1].Value = 10;
    column.Gradient.Points[1].Color = 0xFFFF0000;
    column.ColorObjects({101, 102, 103});
    EXPECT_EQ(Calls("set_object_color"), 2u) << "the slab has no length";
    EXPECT_EQ(Calls("invalidate"), 1u);

    // Cleared so that the count below belongs to the empty call alone.
    host.log.Clear();
    column.ColorObjects({});
    EXPECT_EQ(Calls("invalidate"), 1u) << "an empty list still closes its bracket";
}

// The cache is judged by the property reads recorded in the host's log: a repeated request for the
// whole model adds none, a repeated request for a selection does.
TEST_F(ReportBuild, DistinctValuesAreCachedUnlessScoped)
{
    cache::Values values;
    Column mark;
    mark.Name = L"Mark";
    predicate::Selector all;
    // The walls hold Mark 1, 2, 1 and 1, which leaves two distinct values.
    objects::Values& first = values.Get(mark, all);
    std::vector<std::wstring> texts;
    for (const objects::Value& v : first.Items)
        texts.push_back(v.Text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"1", L"2"}));
    EXPECT_EQ(first.Name, L"Mark");
    // Taken after the first request, so any further read must come from the second one.
    const std::size_t walks = Calls("get_object_properties");
    values.Get(mark, all);
    EXPECT_EQ(Calls("get_object_properties"), walks) << "computed once per model";

    // Wall 102 has Mark 1 in two sets, so the selection gives one value where the model gives two.
    // An answer reused from the model-wide request would fail here.
    predicate::Selector selected;
    selected.Mode = 2;
    host.SetSelection({102});
    EXPECT_EQ(values.Get(mark, selected).Items.size(), 1u);
    host.log.Clear();
    values.Get(mark, selected);
    EXPECT_GT(Calls("get_object_properties"), 0u) << "a scoped request walks the selection again";

    Column classification;
    classification.Type = exporter::TypeClassification;
    classification.Name = L"Uniclass";
    classification.Edition = L"2015";
    texts.clear();
    // Classification columns go through the same call, and the broader EF_25 is listed as a value
    // of its own next to the reference the wall names.
    for (const objects::Value& v : values.Get(classification, all).Items)
        texts.push_back(v.Text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"EF_25 Walls and barriers", L"EF_25_10 Walls"}));
}

namespace {

// Same set-up on the larger sample model, which has enough objects for two levels of groups.
class SampleReport : public lumora_test::ModelFixture {
protected:
    void SetUp() override
    {
        SetUserLocale("en_US");
        LoadSample();
    }
    exporter::Exporter report;
};

// The rows of the sheet down to a depth, one per line.
std::string DumpDownTo(const xls::Sheet& sheet, int depth)
{
    std::string out;
    // The walk goes through nested rows as well as top ones, so the depth test is what holds back
    // deeper rows. Depth 1 leaves the outermost groups.
    for (const Smp_Node* node = sheet.root.first_child; node; node = node->next())
        if (node->depth <= depth)
            out += DumpRow(*static_cast<const xls::Row*>(node), static_cast<const xls::Row*>(node->parent)) + "\n";
    return out;
}

}  // namespace

// Grouping levels nest in column order: entity outside, IsExternal inside. The new columns follow
// the three default ones, so IsExternal is cell 3 and the summed NetSideArea is cell 4.
TEST_F(SampleReport, DefaultColumnsWithTwoGroupingLevels)
{
    report.SetDefaultColumns();
    report.Columns[0]->Grouping = true;
    auto* external = report.Columns.Add(new Column);
    external->Name = L"IsExternal";
    external->Grouping = true;
    auto* area = report.Columns.Add(new Column);
    area->Name = L"NetSideArea";
    area->Unit.OriginalName = "m2";
    area->Aggregation = true;
    report.Build(nullptr, nullptr);
    const std::string groups = DumpDownTo(report.Sheet, 1);
    // Cut before group 8, the walls, which are checked one by one further down. Groups without any
    // area still show a sum of 0.
    EXPECT_EQ(groups.substr(0, groups.find("8 (")),
              "1 (4) [IfcBeam||||0]\n"
              "2 (1) [IfcBuilding||||0]\n"
              "3 (2) [IfcBuildingStorey||||0]\n"
              "4 (3) [IfcDoor||||0]\n"
              "5 (1) [IfcProject||||0]\n"
              "6 (1) [IfcSite||||0]\n"
              "7 (3) [IfcSlab||||0]\n");
    // The seven groups above hold 15 objects and the walls 10, so 8 are in the groups after them.
    EXPECT_EQ(report.Sheet.root.count.value.number, 33);

    // Inside the walls: external ones ("yes") after internal ones ("no"),
    // object order kept, numbering below the group's number.
    const xls::Row* walls = report.RowOfObject(report.ObjectIds.front())->Parent();
    for (const xls::Row* group = report.Sheet.root.FirstChild(); group; group = group->NextSibling())
        if (group->cells[0].value.text == L"IfcWall")
            walls = group;
    ASSERT_EQ(walls->cells[0].value.text, L"IfcWall");
    const xls::Row* internal = walls->FirstChild();
    const xls::Row* outside = internal->NextSibling();
    EXPECT_EQ(Narrow(internal->cells[3].value.ToString()) + " " + Narrow(outside->cells[3].value.ToString()), "no yes");
    EXPECT_EQ(Narrow(internal->number.value.text), "8.1");
    // Group 8, its second subgroup, the first object in it.
    EXPECT_EQ(Narrow(outside->FirstChild()->number.value.text), "8.2.1");
    // Both subgroups together hold all the walls, so the outer sum must equal the two inner ones;
    // adding object rows and subgroups alike would count areas twice.
    EXPECT_EQ(walls->cells[4].value.number, internal->cells[4].value.number + outside->cells[4].value.number);
    EXPECT_EQ(walls->count.value.number, 10);
}
