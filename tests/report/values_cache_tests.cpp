// The distinct values of report columns: which requests are kept, which are
// recomputed into a shared scratch entry, and the order of the values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/predicate_selector.h"
#include "report/column.h"
#include "report/values_cache.h"
#include "tests/model/model_fixture.h"
#include "tests/report/sheet_dump.h"

namespace {

using exporter::Column;

// The values are picked for their overlaps. Brick occurs twice in 301 and once in 303, Mark is a
// number in 301 and a text in 302, and Mix differs only in the seventh decimal. 304 has neither
// materials nor properties, so it must add nothing to a result.
const char* const Model = R"({
  "classifications": [
    {"name": "Uniclass", "edition": "2015", "references": [
      {"identification": "EF_25", "name": "Walls", "references": [{"identification": "EF_25_10", "name": "Outer"}]},
      {"identification": "EF_20", "name": "Frames"}]},
    {"name": "Omniclass", "references": [{"identification": "Pr_60", "name": "Plant"}]}
  ],
  "objects": [
    {"id": 301, "entity": "IfcWall",
     "materials": [{"name": "Brick", "thickness": 0.24}, {"name": "Wool", "thickness": 0.1},
                   {"name": "Brick", "thickness": 0.12}],
     "properties": {"Pset": {"Mark": 10, "Flag": false}, "Qto": {"Mark": 9.5}}},
    {"id": 302, "entity": "IfcSlab",
     "materials": [{"name": "Concrete", "thickness": 0.3}],
     "properties": {"Pset": {"Mark": "abc", "Flag": true, "Mix": 2.0000001}, "Qto": {"Mix": 2}}},
    {"id": 303, "entity": "IfcWall",
     "materials": [{"name": "Steel", "thickness": 0.01}, {"name": "Brick", "thickness": 0.2500004}],
     "properties": {"Pset": {"Flag": true}}},
    {"id": 304, "entity": "IfcDoor"}]})";

std::string Texts(const objects::Values& values)
{
    // Values are joined by one space, so a text that itself holds a space looks like two values in
    // the expected strings. A leading empty text leaves no trace, because the separator depends on
    // the output so far.
    std::string out;
    for (const objects::Value& value : values.Items)
        out += (out.empty() ? "" : " ") + Narrow(value.Text);
    return out;
}

// Puts the selector in the rules mode with an include rule that takes the walls.
void TakeWallsByRules(predicate::Selector& selector)
{
    // The old include rules are cleared first, so the wall rule is the only one left. The exclude
    // rules are not touched; a test that needs some adds them after this call.
    selector.Mode = 4;
    selector.Include.Clear();
    auto wall = std::make_unique<predicate::Entity>();
    wall->SetValue(L"IfcWall");
    selector.Include.Children.push_back(std::move(wall));
}

// Fields without a parameter keep the defaults of the column. The edition is one of them, so the
// classification test sets it by hand.
Column MakeColumn(std::int32_t type, const std::wstring& name = L"", std::int32_t index = 0)
{
    Column column;
    column.Type = type;
    column.Name = name;
    column.Index = index;
    return column;
}

// GoogleTest builds a new fixture for each test, so the cache starts empty and no kept entry
// passes from one test to the next.
class ValuesCache : public lumora_test::ModelFixture {
protected:
    void SetUp() override
    {
        LoadJson(Model);
        // In this mode the scope is whatever the host has selected at the time of the request,
        // while the other selector keeps its default mode and takes the whole model.
        selected.Mode = 2;
    }

    // The host walks of material records since the last look.
    std::size_t MaterialWalks()
    {
        // The count is taken before the log is cleared, and clearing drops the calls of every host
        // function, not only this one. A second look therefore reports only what was walked in
        // between.
        const std::size_t walks = Calls("get_object_materials3");
        host.log.Clear();
        return walks;
    }

    cache::Values values;
    predicate::Selector all;
    predicate::Selector selected;
};

TEST_F(ValuesCache, MaterialNamesAreKeptUnlessScoped)
{
    const Column materials = MakeColumn(exporter::TypeMaterials);
    // The reference is held across the later requests on purpose: the address shows whether the
    // same entry is answered, and the texts show whether a scoped request wrote into it.
    objects::Values& model = values.Get(materials, all);
    EXPECT_EQ(Texts(model), "Brick Concrete Steel Wool");
    EXPECT_GT(MaterialWalks(), 0u);
    EXPECT_EQ(&values.Get(materials, all), &model);
    EXPECT_EQ(MaterialWalks(), 0u) << "kept for the model";

    host.SetSelection({303});
    EXPECT_EQ(Texts(values.Get(materials, selected)), "Brick Steel");
    host.SetSelection({302});
    EXPECT_EQ(Texts(values.Get(materials, selected)), "Concrete") << "the selection is read again";
    EXPECT_EQ(Texts(model), "Brick Concrete Steel Wool") << "a scoped request leaves the model's names alone";

    // The walls are 301 and 303. Their layers Brick, Wool, Brick and Steel, Brick come down to
    // three distinct names in text order.
    predicate::Selector walls;
    TakeWallsByRules(walls);
    EXPECT_EQ(Texts(values.Get(materials, walls)), "Brick Steel Wool") << "a rules scope takes the objects that pass";
}

TEST_F(ValuesCache, LayerRequestsAreKeptPerIndexAndScopedOnesPerKind)
{
    const Column firstLayer = MakeColumn(exporter::TypeLayerMaterial, L"", 0);
    const Column thirdLayer = MakeColumn(exporter::TypeLayerMaterial, L"", 2);
    const Column firstThickness = MakeColumn(exporter::TypeLayerThickness, L"", 0);
    const Column secondThickness = MakeColumn(exporter::TypeLayerThickness, L"", 1);

    // Index 0 is the first layer: Brick of 301, Concrete of 302 and Steel of 303.
    EXPECT_EQ(Texts(values.Get(firstLayer, all)), "Brick Concrete Steel");
    EXPECT_EQ(Texts(values.Get(thirdLayer, all)), "Brick") << "only one object has a third layer";
    EXPECT_EQ(Texts(values.Get(firstThickness, all)), "0.01 0.24 0.3") << "thicknesses in numeric order";
    // Only 301 and 303 have a second layer, 0.1 and 0.2500004 thick.
    EXPECT_EQ(Texts(values.Get(secondThickness, all)), "0.1 0.25") << "0.2500004 is written 0.25";
    // Called only to empty the log, so that the zero below covers just the two repeated requests.
    MaterialWalks();
    values.Get(firstLayer, all);
    values.Get(secondThickness, all);
    EXPECT_EQ(MaterialWalks(), 0u) << "each index is kept for the model";

    host.SetSelection({301});
    // This refers to a scratch entry that the next scoped thickness request overwrites, so its
    // texts must be checked before that request is made.
    objects::Values& scopedThickness = values.Get(firstThickness, selected);
    EXPECT_EQ(Texts(scopedThickness), "0.24");
    objects::Values& scopedLayer = values.Get(firstLayer, selected);
    EXPECT_EQ(Texts(scopedLayer), "Brick");
    EXPECT_EQ(Texts(scopedThickness), "0.24") << "layer materials and thicknesses have scratch entries of their own";
    EXPECT_EQ(&values.Get(secondThickness, selected), &scopedThickness) << "one scratch entry for every index";
    // The old reference now reads the second layer of 301, which is Wool at 0.1.
    EXPECT_EQ(Texts(scopedThickness), "0.1");
    EXPECT_EQ(Texts(values.Get(firstThickness, all)), "0.01 0.24 0.3") << "the kept entry is untouched";
}

TEST_F(ValuesCache, NamedMaterialTakesEveryLayerOfTheNameAndSharesTheScratchEntry)
{
    const Column brick = MakeColumn(exporter::TypeMaterialByName, L"Brick");
    // 302 has no brick, so a result that followed the selection would be empty. The three
    // thicknesses come from 301 (0.24 and 0.12) and from 303 (0.2500004, written 0.25).
    host.SetSelection({302});
    EXPECT_EQ(Texts(values.Get(brick, selected)), "0.12 0.24 0.25")
        << "both layers of 301 count, and the scope plays no part";

    host.SetSelection({301});
    objects::Values& marks = values.Get(MakeColumn(exporter::TypeProperty, L"Mark"), selected);
    // Mark stands in two property sets of 301, as 10 and as 9.5, and both are taken. By text, 10
    // would come before 9.5.
    EXPECT_EQ(Texts(marks), "9.5 10");
    EXPECT_EQ(&values.Get(brick, all), &marks) << "named materials reuse the scoped properties' entry";
    EXPECT_EQ(Texts(marks), "0.12 0.24 0.25") << "the property result is overwritten";
    EXPECT_EQ(&values.Get(MakeColumn(exporter::TypeMaterials), selected), &marks);
    EXPECT_EQ(Texts(marks), "Brick Wool");
    // This counts the walks since the start of the test. It also clears the log, so the last check
    // sees only the request just before it.
    EXPECT_GT(MaterialWalks(), 0u);
    values.Get(brick, all);
    EXPECT_GT(MaterialWalks(), 0u) << "named materials are computed on every request";
}

TEST_F(ValuesCache, ValuesOrderByNumberThenByText)
{
    // An empty scope stands for the whole model and is asked with the unscoped selector; any other
    // scope becomes the host's selection.
    struct Case {
        const wchar_t* property;
        std::vector<std::uint64_t> scope;
        const char* texts;
        const char* why;
    };
    const Case cases[] = {
        {L"Mark", {}, "9.5 10 abc", "a text among the numbers: numbers by value, then the text"},
        {L"Mark", {301}, "9.5 10", "numbers alone: by value"},
        {L"Mix", {}, "2", "2.0000001 and the integer 2 are both written 2"},
        {L"Flag", {}, "no yes", "yes/no values"},
        {L"Missing", {}, "", "no object has it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        host.SetSelection(c.scope);
        const objects::Values& got = values.Get(MakeColumn(exporter::TypeProperty, c.property),
                                                c.scope.empty() ? all : selected);
        EXPECT_EQ(Texts(got), c.texts);
        // Kept and scratch entries alike must carry the name of the property that was asked for.
        EXPECT_EQ(got.Name, c.property);
    }
}

TEST_F(ValuesCache, ClassificationReferencesAreKeptPerTitleWhateverTheScope)
{
    Column edition = MakeColumn(exporter::TypeClassification, L"Uniclass");
    edition.Edition = L"2015";
    const Column plain = MakeColumn(exporter::TypeClassification, L"Omniclass");
    const Column unknown = MakeColumn(exporter::TypeClassification, L"Masterformat");

    objects::Values& withEdition = values.Get(edition, all);
    // EF_25_10 lies below EF_25 in the model, so nested references are gathered too. EF_20 comes
    // first although the model lists it second.
    EXPECT_EQ(Texts(withEdition), "EF_20 Frames EF_25 Walls EF_25_10 Outer")
        << "every reference of the classification, used or not";
    EXPECT_EQ(Texts(values.Get(plain, all)), "Pr_60 Plant") << "without an edition the name alone";
    EXPECT_EQ(Texts(values.Get(unknown, all)), "");
    // The count must be read before the log is cleared. The last check needs it: a zero after the
    // clearing proves something only if the first requests did ask the host.
    const std::size_t asked = Calls("get_classification_references");
    host.log.Clear();

    host.SetSelection({301});
    EXPECT_EQ(&values.Get(edition, selected), &withEdition) << "the scope plays no part";
    // An empty result has to count as computed; otherwise this request would ask the host again
    // and the zero below would fail.
    EXPECT_EQ(Texts(values.Get(unknown, selected)), "") << "an unknown classification is kept empty";
    EXPECT_EQ(Calls("get_classification_references"), 0u);
    EXPECT_GT(asked, 0u);
}

TEST_F(ValuesCache, ARulesScopeTakesTheObjectsThatPassIncludeAndNotExclude)
{
    predicate::Selector rules;
    TakeWallsByRules(rules);
    auto steel = std::make_unique<predicate::Material>();
    steel->SetValue(L"Steel");
    rules.Exclude.Children.push_back(std::move(steel));

    const Column flag = MakeColumn(exporter::TypeProperty, L"Flag");
    // The include rule takes 301 and 303 and the exclude rule drops 303, which leaves the false
    // flag of 301.
    objects::Values& scoped = values.Get(flag, rules);
    EXPECT_EQ(Texts(scoped), "no") << "301 passes; 302 is no wall and 303 has steel";
    EXPECT_EQ(Texts(values.Get(flag, all)), "no yes");

    // Without the exclude rule 303 is back with its true flag. The result lands in the same
    // scratch entry, so the earlier reference shows it.
    rules.Exclude.Clear();
    EXPECT_EQ(&values.Get(flag, rules), &scoped);
    EXPECT_EQ(Texts(scoped), "no yes") << "a rules scope is applied again on every request";
}

TEST_F(ValuesCache, ClearComputesEverythingAgain)
{
    const Column materials = MakeColumn(exporter::TypeMaterials);
    const Column layer = MakeColumn(exporter::TypeLayerMaterial);
    values.Get(materials, all);
    values.Get(layer, all);
    // Loading a model does not stand in for this call here: the cache is cleared first, so that
    // neither the kept names nor the kept first layers of the old model can answer for the new
    // one.
    values.Clear();
    LoadJson(R"({"objects": [{"id": 10, "materials": [{"name": "Glass", "thickness": 0.01}]}]})");
    EXPECT_EQ(Texts(values.Get(materials, all)), "Glass");
    EXPECT_EQ(Texts(values.Get(layer, all)), "Glass");
}

} // namespace
