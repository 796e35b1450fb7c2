// Colouring the model by a report column: the colour each object gets for
// every column type, with list and continuous gradients.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/predicate_gradient.h"
#include "report/column.h"
#include "tests/model/model_fixture.h"

namespace {

using exporter::Column;
using Colors = std::map<std::uint64_t, std::uint32_t>;

// Four objects: layered walls and one object with nothing. Property sets
// come in file order, so "Pset" is met before "Qto".
const char* const Model = R"({
  "classifications": [
    {"name": "Uniclass", "edition": "2015", "references": [
      {"identification": "EF_25", "name": "Walls and barriers", "references": [
        {"identification": "EF_25_10", "name": "Walls"}]},
      {"identification": "EF_30", "name": "Floors"}]},
    {"name": "Omniclass", "references": [{"identification": "21-02", "name": "Shell"}]}],
  "objects": [
    {"id": 201, "materials": [{"name": "Brick", "thickness": 0.24}, {"name": "Wool", "thickness": 0.1}],
     "properties": {"Pset": {"Width": "wide"}, "Qto": {"Width": 3.0}},
     "classification": ["EF_30"]},
    {"id": 202, "materials": [{"name": "Steel", "thickness": 0.01}, {"name": "Brick", "thickness": 0.2500004}],
     "properties": {"Pset": {"Width": 7}},
     "classification": ["21-02"]},
    {"id": 203, "materials": [{"name": "Wool", "thickness": 0.1}, {"name": "Brick", "thickness": 0.12},
                              {"name": "Brick", "thickness": 0.3}],
     "properties": {"Pset": {"Width": "narrow", "Flag": true}, "Qto": {"Width": 2}},
     "classification": ["21-02", "EF_25_10"]},
    {"id": 204}]})";

// 204 is passed along although it has no data, so each case run over this list also checks that an
// object without values gets no colour.
const std::vector<std::uint64_t> All = {201, 202, 203, 204};

// One colour per text a column can give; "Steel" is not in the list.
const std::vector<std::pair<std::wstring, std::uint32_t>> ListPoints = {
    {L"Brick", 0x0101}, {L"Wool", 0x0102},
    {L"0.01", 0x0201}, {L"0.1", 0x0202}, {L"0.12", 0x0203}, {L"0.24", 0x0204}, {L"0.25", 0x0205}, {L"0.3", 0x0206},
    {L"wide", 0x0301}, {L"7", 0x0302}, {L"2", 0x0303}, {L"3", 0x0304}, {L"yes", 0x0305},
    {L"EF_30 Floors", 0x0401}, {L"EF_25 Walls and barriers", 0x0402}, {L"EF_25_10 Walls", 0x0403},
    {L"21-02 Shell", 0x0404}};

// Builds a gradient that looks a value up by its text. A value missing from ListPoints has no
// colour.
predicate::Gradient ListGradient()
{
    predicate::Gradient gradient;
    gradient.Type = predicate::gtList;
    for (const auto& [text, color] : ListPoints) {
        predicate::Point point;
        point.Text = text;
        point.Color = color;
        gradient.Points.push_back(point);
    }
    // Has to follow the loop, since an index made earlier would not know the points added after
    // it.
    gradient.RebuildIndex();
    return gradient;
}

// Builds a gradient that interpolates between two numbers, with from below to. From 0 (colour 100)
// to 10 (colour 200), the value 3 gives 130. A value outside the range takes the colour of the
// nearer end.
predicate::Gradient Continuous(double from, std::uint32_t fromColor, double to, std::uint32_t toColor)
{
    predicate::Gradient gradient;
    gradient.Type = predicate::gtContinuous;
    gradient.Points.resize(2);
    gradient.Points[0].Value = from;
    gradient.Points[0].Color = fromColor;
    gradient.Points[1].Value = to;
    gradient.Points[1].Color = toColor;
    return gradient;
}

class ColumnColoring : public lumora_test::ModelFixture {
protected:
    void SetUp() override { LoadJson(Model); }

    // The colours the column gives the objects.
    Colors ColorsBy(const Column& column, const std::vector<std::uint64_t>& ids = All)
    {
        // Emptied first, so the result holds what this column coloured and nothing left from the
        // case before.
        host.display.colors.clear();
        column.ColorObjects(ids);
        return host.display.colors;
    }
};

// What name and index mean depends on the type: the name is a material, a property or a
// classification, and the index is a layer counted from 0, so 1 stands for layer 2. Cases pass an
// empty name or 0 where the type has no use for it.
Column MakeColumn(std::int32_t type, const std::wstring& name, std::int32_t index, predicate::Gradient gradient)
{
    Column column;
    column.Type = type;
    column.Name = name;
    column.Index = index;
    column.Gradient = std::move(gradient);
    return column;
}

// Each row compares the complete map, so an object missing from expected must have got no colour
// at all. For the halfway case, 0.2500004 lies in the middle of 0.25 and 0.2500008, and 0x10 +
// (0xF0 - 0x10) / 2 = 0x80. The thicknesses 0.1 and 0.12 lie below the range and take 0x10.
TEST_F(ColumnColoring, EachObjectTakesTheColourOfItsValue)
{
    struct Case {
        const char* what;
        Column column;
        Colors expected;
    };
    // Shared by the list cases; each column gets its own copy, as MakeColumn takes the gradient by
    // value.
    const predicate::Gradient list = ListGradient();
    const Case cases[] = {
        {"materials: only the first material counts, so Steel before Brick leaves 202 alone",
         MakeColumn(exporter::TypeMaterials, L"", 0, list), {{201, 0x0101}, {203, 0x0102}}},
        {"material of layer 2", MakeColumn(exporter::TypeLayerMaterial, L"", 1, list),
         {{201, 0x0102}, {202, 0x0101}, {203, 0x0101}}},
        {"material of layer 3: only 203 has three layers", MakeColumn(exporter::TypeLayerMaterial, L"", 2, list),
         {{203, 0x0101}}},
        {"thickness of layer 2 by its text: 0.2500004 is looked up as 0.25",
         MakeColumn(exporter::TypeLayerThickness, L"", 1, list), {{201, 0x0202}, {202, 0x0205}, {203, 0x0203}}},
        {"thickness of layer 2 by number: 0.2500004 itself, halfway between the points",
         MakeColumn(exporter::TypeLayerThickness, L"", 1, Continuous(0.25, 0x10, 0.2500008, 0xF0)),
         {{201, 0x10}, {202, 0x80}, {203, 0x10}}},
        {"named material: the first Brick layer of 203 decides, not the second",
         MakeColumn(exporter::TypeMaterialByName, L"Brick", 0, list),
         {{201, 0x0204}, {202, 0x0205}, {203, 0x0203}}},
        {"named material compares case-sensitively", MakeColumn(exporter::TypeMaterialByName, L"brick", 0, list), {}},
        {"property under a list: the first record decides, so 203's narrow stops the walk",
         MakeColumn(exporter::TypeProperty, L"Width", 0, list), {{201, 0x0301}, {202, 0x0302}}},
        {"yes/no property under a list", MakeColumn(exporter::TypeProperty, L"Flag", 0, list), {{203, 0x0305}}},
        {"property by number: text records are passed over for a later numeric one",
         MakeColumn(exporter::TypeProperty, L"Width", 0, Continuous(0, 100, 10, 200)),
         {{201, 130}, {202, 170}, {203, 120}}},
        {"yes/no property by number gives nothing",
         MakeColumn(exporter::TypeProperty, L"Flag", 0, Continuous(0, 100, 10, 200)), {}},
        {"classification: a broader reference comes first in the walk and decides for 203; "
         "Omniclass's reference never colours, though its text is in the list",
         MakeColumn(exporter::TypeClassification, L"Uniclass", 0, list), {{201, 0x0401}, {203, 0x0402}}},
        {"the other classification", MakeColumn(exporter::TypeClassification, L"Omniclass", 0, list),
         {{202, 0x0404}, {203, 0x0404}}},
        {"a classification is matched by its name alone, without the edition",
         MakeColumn(exporter::TypeClassification, L"Uniclass - 2015", 0, list), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorsBy(c.column), c.expected) << c.what;
}

TEST_F(ColumnColoring, ObjectsWithoutAColourKeepTheirOwn)
{
    // Set before colouring and outside ColorsBy, which would clear it. An object whose value has
    // no colour must keep this one, not be reset to some default.
    host.display.colors[202] = 0xABCDEF;
    Column materials = MakeColumn(exporter::TypeMaterials, L"", 0, ListGradient());
    materials.ColorObjects(All);
    EXPECT_EQ(host.display.colors, (Colors{{201, 0x0101}, {202, 0xABCDEF}, {203, 0x0102}}));
    // The count of calls matters besides the map: writing the old colour back to 202 would leave
    // the map the same but make three calls.
    EXPECT_EQ(Calls("set_object_color"), 2u) << "Steel is not in the list: 202 is not touched";
}

// Leaving out 201 makes 202, which has an Omniclass reference alone, the first object walked. 203
// lists its Omniclass reference first too, yet still takes the colour of its Uniclass one.
TEST_F(ColumnColoring, AReferenceOfAnotherClassificationMetFirstIsPassedOver)
{
    const Column uniclass = MakeColumn(exporter::TypeClassification, L"Uniclass", 0, ListGradient());
    EXPECT_EQ(ColorsBy(uniclass, {202, 203}), (Colors{{203, 0x0402}}))
        << "Omniclass met first, its reference of 203 is passed over";
}

TEST_F(ColumnColoring, CallsInsideAnOuterBracketRedrawOnce)
{
    const Column materials = MakeColumn(exporter::TypeMaterials, L"", 0, ListGradient());
    const Column width = MakeColumn(exporter::TypeProperty, L"Width", 0, ListGradient());
    // Opens a bracket around both colourings, so the redraw is held back until the matching
    // EndColorUpdate. Without it there would be no single point at which the two changes appear
    // together.
    info.BeginColorUpdate();
    materials.ColorObjects(All);
    width.ColorObjects(All);
    EXPECT_EQ(Calls("invalidate"), 0u);
    info.EndColorUpdate();
    EXPECT_EQ(Calls("invalidate"), 1u);
    // 203 keeps its material colour because its first Width, "narrow", is not in the list. 202 had
    // none from the materials, as Steel is not listed, and gets its colour from the width 7.
    EXPECT_EQ(host.display.colors, (Colors{{201, 0x0301}, {202, 0x0302}, {203, 0x0102}})) << "the later colouring wins";
}

} // namespace
