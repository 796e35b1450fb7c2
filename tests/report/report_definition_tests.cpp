// The report definition: column texts from the shipped English texts, the
// property chooser's order and the columns it makes, the options, the
// gathering of what the chooser offers and the walk over project files.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win/locale.h"
#include "report/exporter.h"
#include "tests/model/model_fixture.h"
#include "tests/report/sheet_dump.h"

namespace {

using exporter::Column;
using exporter::Property;

// Base of the definition tests. It holds no report, so a test that needs one makes its own, and
// tests of single columns or chooser entries do without.
class ReportDefinition : public lumora_test::ModelFixture {
protected:
    void SetUp() override
    {
        SetUserLocale("en_US");
        LoadJson(Model);
        // Titles such as "Materials" and "Layer 1" are looked up texts, not column names, so the
        // expected strings below depend on this call.
        UseShippedTexts();
    }

    // Two projects, a wall with one material layer and a slab with two. The order of the File
    // properties matters: the first project has its FileName ahead of the Time Stamp, the second
    // has it behind, and the test of the project walk relies on that difference.
    static constexpr const char* Model = R"({
      "objects": [
        {"id": 100, "entity": "IfcProject", "name": "First",
         "properties": {"File": {"Author": "ann", "FileName": "C:/Models/first.ifc", "Time Stamp": "2024-05-01T10:00:00",
                                 "Schema": "IFC4"}}},
        {"id": 101, "entity": "IfcWall",
         "properties": {"Pset": {"Width": 0.2}}, "materials": [{"name": "Brick", "thickness": 0.24}]},
        {"id": 102, "entity": "IfcSlab",
         "properties": {"Qto": {"Area": 12.5}},
         "materials": [{"name": "Concrete", "thickness": 0.3}, {"name": "Screed", "thickness": 0.05}]},
        {"id": 200, "entity": "IfcProject", "name": "Second",
         "properties": {"File": {"Time Stamp": "2024-06-02T11:00:00", "FileName": "C:/Models/second.ifc"}}}]})";
};

// One row of the caption table: a label for failures, then the column's settings, then the three
// expected texts. The rows are filled by position, so a new field has to be added at the same
// place in each of them. The unit is narrow text in the system code page while the other texts are
// wide.
struct ColumnCase {
    const char* what;
    std::int32_t type;
    const wchar_t* name;
    const wchar_t* set;
    const wchar_t* edition;
    std::int32_t index;
    bool summed;
    const char* unit;
    const wchar_t* title;
    const wchar_t* source;
    const wchar_t* caption;
};

// Title, SourceText and Caption are checked together because the caption is built from the other
// two, with the unit as a last line.
TEST_F(ReportDefinition, ColumnTitlesSourcesAndCaptions)
{
    // The first row shows a full caption: the sum sign and title, then the source, then the unit
    // in square brackets. Materials and layer columns have a source text too, but the caption
    // leaves it out unless a set is given; classifications show theirs without one. Layer indexes
    // count from zero, so index 2 reads "Layer 3 thickness".
    const ColumnCase cases[] = {
        {"summed property with a set and a unit", exporter::TypeProperty, L"Area", L"Qto", L"", 0, true, "m2",
         L"Area", L"(Qto)", L"\u2211 Area\n(Qto)\n[m2]"},
        {"property in any set", exporter::TypeProperty, L"Width", L"", L"", 0, false, "", L"Width", L"", L"Width"},
        {"materials show no source line without a set", exporter::TypeMaterials, L"", L"", L"", 0, false, "",
         L"Materials", L"(Materials)", L"Materials"},
        {"materials with a unit", exporter::TypeMaterials, L"", L"", L"", 0, false, "mm", L"Materials",
         L"(Materials)", L"Materials\n[mm]"},
        {"a set makes the materials source line show", exporter::TypeMaterials, L"", L"Pset", L"", 0, false, "",
         L"Materials", L"(Materials)", L"Materials\n(Materials)"},
        {"classification without an edition", exporter::TypeClassification, L"Uniclass", L"", L"", 0, false, "",
         L"Uniclass", L"(Classification)", L"Uniclass\n(Classification)"},
        {"classification with an edition", exporter::TypeClassification, L"Uniclass", L"", L"2015", 0, false, "",
         L"Uniclass - 2015", L"(Classification)", L"Uniclass - 2015\n(Classification)"},
        {"volume", exporter::TypeVolume, L"", L"Qto", L"", 0, false, "", L"Volume", L"(Qto)", L"Volume\n(Qto)"},
        {"named material", exporter::TypeMaterialByName, L"Brick", L"", L"", 0, false, "", L"Brick", L"(Materials)",
         L"Brick"},
        {"layer material numbers from one", exporter::TypeLayerMaterial, L"", L"", L"", 0, false, "", L"Layer 1",
         L"(Materials)", L"Layer 1"},
        {"layer thickness", exporter::TypeLayerThickness, L"", L"", L"", 2, true, "m", L"Layer 3 thickness",
         L"(Materials)", L"\u2211 Layer 3 thickness\n[m]"},
        {"chooser group", exporter::TypeGroup, L"Pset", L"Pset", L"", 0, false, "", L"Pset", L"(Pset)",
         L"Pset\n(Pset)"},
        {"object link", exporter::TypeObjectLink, L"Link", L"", L"", 0, false, "", L"Object link", L"",
         L"Object link"},
        {"an unknown type reads as a property", 42, L"X", L"S", L"", 0, false, "", L"X", L"(S)", L"X\n(S)"},
        {"a unit in the system code page", exporter::TypeProperty, L"T", L"", L"", 0, false, "\xB0" "C", L"T", L"",
         L"T\n[\u00B0C]"},
    };
    for (const ColumnCase& c : cases) {
        // Adds the row's label to a failure message, as all rows fail at the same source position.
        SCOPED_TRACE(c.what);
        // A new column for each row keeps settings of the row before from showing up in this one.
        Column column;
        column.Type = c.type;
        column.Name = c.name;
        column.Set = c.set;
        column.Edition = c.edition;
        column.Index = c.index;
        column.Aggregation = c.summed;
        // The caption needs just this name. OriginalName, which matters for converting values,
        // stays unset here.
        column.Unit.Name = c.unit;
        EXPECT_EQ(column.Title(), c.title);
        EXPECT_EQ(column.SourceText(), c.source);
        EXPECT_EQ(column.Caption(), c.caption);
        // Without a unit the text is empty, not a pair of empty brackets. The expected text goes
        // through DisplayName because the name is held as code page bytes and the caption is wide.
        EXPECT_EQ(column.UnitText(), *c.unit ? L"[" + column.Unit.DisplayName() + L"]" : L"");
    }
}

// "kind name set/edition/index", in the chooser's order.
std::vector<std::string> ChooserOrder(const std::vector<Property>& entries)
{
    // The set applies PropertyLess both for order and for equality, so entries that compare equal
    // shrink to the one inserted first. The result therefore shows lost entries as well as
    // misplaced ones.
    std::set<Property, exporter::PropertyLess> chooser(entries.begin(), entries.end());
    std::vector<std::string> out;
    for (const Property& p : chooser) {
        // Set and edition can be joined without a separator because no entry in the test fills
        // both. Layer kinds are told apart by their index, so that is printed for them instead.
        std::wstring key = p.Set + p.Edition;
        if (p.Kind == exporter::TypeLayerMaterial || p.Kind == exporter::TypeLayerThickness)
            key = std::to_wstring(p.Index);
        const std::wstring line = std::to_wstring(p.Kind) + L" " + p.Name + L" " + key;
        out.push_back(Narrow(line));
    }
    return out;
}

// Builds a chooser entry from the fields that take part in the ordering; its value and unit keep
// their defaults.
Property Entry(std::int32_t kind, const std::wstring& name, const std::wstring& set = L"",
               const std::wstring& edition = L"", std::int32_t index = 0)
{
    Property p;
    p.Kind = kind;
    p.Name = name;
    p.Set = set;
    p.Edition = edition;
    p.Index = index;
    return p;
}

// Kind is compared first, and each kind then has its own rule. The 17 entries give 16 lines,
// because the two volume entries count as the same.
TEST_F(ReportDefinition, ChooserOrdersByKindThenByTheKindsOwnKey)
{
    // Listed with the kinds in falling order, so the expected result cannot come from insertion
    // order. "Volume" stands ahead of "Other volume" and is the one the set keeps.
    const std::vector<Property> entries = {
        Entry(exporter::TypeObjectLink, L"link"),
        Entry(exporter::TypeLayerThickness, L"", L"", L"", 2),
        Entry(exporter::TypeLayerThickness, L"", L"", L"", 0),
        Entry(exporter::TypeMaterialByName, L"brick"),
        Entry(exporter::TypeMaterialByName, L"Wool"),
        Entry(exporter::TypeVolume, L"Volume"),
        Entry(exporter::TypeVolume, L"Other volume"),
        Entry(exporter::TypeClassification, L"Uniclass", L"", L"2015"),
        Entry(exporter::TypeClassification, L"Uniclass", L"", L""),
        Entry(exporter::TypeClassification, L"omniclass"),
        Entry(exporter::TypeMaterials, L"Materials"),
        Entry(exporter::TypeProperty, L"beta", L"Pset"),
        Entry(exporter::TypeProperty, L"\u00C4pfel", L"Pset"),
        Entry(exporter::TypeProperty, L"Alpha", L"Qto"),
        Entry(exporter::TypeProperty, L"Alpha", L"Pset"),
        Entry(exporter::TypeProperty, L"alpha", L"Pset"),
        Entry(exporter::TypeProperty, L"Alpha", L""),
    };
    // The name decides before the set: "alpha" in Pset comes ahead of "Alpha" without a set. The
    // question mark is the narrowed A with two dots; collation puts it before "beta", while its
    // code unit would put it after. For material names code units do decide, so "Wool" with its
    // capital comes before "brick". Layer entries have no name, hence the two blanks in a row.
    EXPECT_EQ(ChooserOrder(entries), (std::vector<std::string>{
                                         "0 alpha Pset",
                                         "0 Alpha ",
                                         "0 Alpha Pset",
                                         "0 Alpha Qto",
                                         "0 ?pfel Pset",
                                         "0 beta Pset",
                                         "1 Materials ",
                                         "2 omniclass ",
                                         "2 Uniclass ",
                                         "2 Uniclass 2015",
                                         "3 Volume ",
                                         "4 Wool ",
                                         "4 brick ",
                                         "6  0",
                                         "6  2",
                                         "8 link ",
                                     }))
        << "properties and classifications by the locale's collation, the rest code unit by code unit; "
           "one volume entry only";
}

// Each kind gets the same filled entry, so the test shows which fields MakeColumn passes on. Name
// and set reach the column for properties, classifications and named materials, and stay empty for
// the other kinds tried; edition, unit and index are passed on for all six.
TEST_F(ReportDefinition, AChooserEntryMakesItsColumn)
{
    struct Case {
        std::int32_t kind;
        bool takesNames;
    };
    for (const Case c : {Case{exporter::TypeProperty, true}, Case{exporter::TypeClassification, true},
                         Case{exporter::TypeMaterialByName, true}, Case{exporter::TypeMaterials, false},
                         Case{exporter::TypeLayerThickness, false}, Case{exporter::TypeObjectLink, false}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Property entry = Entry(c.kind, L"Name", L"Set", L"2015", 3);
        entry.Value = L"first value";
        entry.Unit = L"\u00B0C";
        // MakeColumn returns a new column that the caller has to delete, so it goes straight into
        // a smart pointer.
        std::unique_ptr<Column> column(entry.MakeColumn());
        EXPECT_EQ(column->Type, c.kind);
        EXPECT_EQ(column->Name, c.takesNames ? L"Name" : L"");
        EXPECT_EQ(column->Set, c.takesNames ? L"Set" : L"");
        EXPECT_EQ(column->Edition, L"2015");
        // The literal is split because a hex escape takes in every hex digit after it: written in
        // one piece, the C would become part of the number.
        EXPECT_EQ(column->Unit.Name, "\xB0" "C") << "the unit in the system code page";
        // A new column shows values in the unit they come in, so both names agree and the factor
        // below is 1.
        EXPECT_EQ(column->Unit.OriginalName, "\xB0" "C");
        EXPECT_EQ(column->Unit.DisplayName(), L"\u00B0C");
        EXPECT_EQ(column->Unit.TagMultiplier, 1.0);
        EXPECT_EQ(column->Index, 3);
        EXPECT_EQ(column->Width, 0);
        EXPECT_FALSE(column->Grouping || column->Aggregation || column->DontDistinct);
    }
}

// Compares the options of a new report with those after a reset, so the constructor and
// ResetOptions have to agree on the defaults.
TEST_F(ReportDefinition, ResetOptionsRestoresTheDefaultsAndKeepsTheRest)
{
    exporter::Exporter report;
    // Collects all ten options as numbers, which lets one comparison cover them. The report is
    // captured by reference, so each call reads the current state.
    auto options = [&report] {
        return std::vector<int>{report.SummaryOnTop, report.ExtraSpacing, report.UseColors, report.UseUserColors,
                                report.AddColumnCount, report.Distinct, report.Theme, report.AddView, report.View,
                                report.ViewsOnSeparateSheet};
    };
    // In the order of the list above; the 4 is View. An option added to one list needs its default
    // at the same place in the other.
    const std::vector<int> defaults = {1, 0, 1, 1, 1, 0, 0, 0, 4, 0};
    EXPECT_EQ(options(), defaults);
    EXPECT_TRUE(report.NeedsRebuild);
    EXPECT_EQ(report.Selector.Mode, 0);
    EXPECT_EQ(report.Columns.Count(), 0u);

    // The columns and the mode are changed to prove that they survive the reset.
    report.SetDefaultColumns();
    report.Selector.Mode = 2;
    // From here to View each of the ten options gets a value other than its default, so one that
    // ResetOptions forgets will show up.
    report.SummaryOnTop = report.UseColors = report.UseUserColors = report.AddColumnCount = false;
    report.ExtraSpacing = report.Distinct = report.AddView = report.ViewsOnSeparateSheet = true;
    report.Theme = 3;
    report.View = 1;
    // Lowered by hand, because the flag starts raised and the check after the reset would
    // otherwise prove nothing.
    report.NeedsRebuild = false;
    report.ResetOptions();
    EXPECT_EQ(options(), defaults);
    EXPECT_TRUE(report.NeedsRebuild);
    EXPECT_EQ(report.Selector.Mode, 2) << "the selector stays";
    // Stops the test if columns are missing, since the next line reads the third one.
    ASSERT_EQ(report.Columns.Count(), 3u) << "the columns stay";
    EXPECT_EQ(report.Columns[2]->Name, L"Object link");
}

// Lists the keys in the map's own order, as "set.property". The map sorts by property name first,
// so the printed lines do not look sorted: Qto.Area comes before File.Author.
std::vector<std::string> PropertyNames(const objects::PropertyMap& map)
{
    std::vector<std::string> out;
    for (const auto& [key, property] : map)
        out.push_back(Narrow(std::wstring(key.SetName) + L"." + key.PropertyName));
    return out;
}

// One report is gathered four times with different modes and selections, so each step also shows
// what happens to the results of the step before.
TEST_F(ReportDefinition, GatheringFollowsTheSelectorsMode)
{
    exporter::Exporter report;
    // Mode 2 takes the host's selection. With nothing selected the lists stay empty instead of
    // falling back to the whole model.
    report.Selector.Mode = 2;
    report.GatherAvailableProperties();
    EXPECT_TRUE(report.ObjectIds.empty()) << "nothing selected";
    EXPECT_TRUE(report.AvailableProperties.empty());
    EXPECT_TRUE(report.AvailableMaterials.Names.empty());

    host.SetSelection({102});
    report.GatherAvailableProperties();
    EXPECT_EQ(report.ObjectIds, std::vector<std::uint64_t>{102});
    EXPECT_EQ(PropertyNames(report.AvailableProperties), std::vector<std::string>{"Qto.Area"});
    EXPECT_EQ(report.AvailableMaterials.Names, (std::set<std::wstring>{L"Concrete", L"Screed"}));
    // The slab has two material layers, Concrete and Screed.
    EXPECT_EQ(report.AvailableMaterials.LargestCount, 2);

    report.Selector.Mode = 4;
    // The selection moves to the wall so that a gather which still followed it would be noticed.
    // In mode 4 the ids and properties of the slab remain as they were.
    host.SetSelection({101});
    report.GatherAvailableProperties();
    EXPECT_EQ(report.ObjectIds, std::vector<std::uint64_t>{102}) << "rules mode gathers nothing";
    EXPECT_EQ(PropertyNames(report.AvailableProperties), std::vector<std::string>{"Qto.Area"});

    report.Selector.Mode = 0;
    // Emptied by hand so that the names checked below come from this gather alone.
    report.AvailableProperties.clear();
    report.GatherAvailableProperties();
    // Mode 0 takes the whole model, including both project objects.
    EXPECT_EQ(report.ObjectIds, info.ModelObjects);
    // Both projects have a FileName and a Time Stamp, but each key appears once. Sorted by
    // property name the list runs Area, Author, FileName, Schema, Time Stamp, Width.
    EXPECT_EQ(PropertyNames(report.AvailableProperties),
              (std::vector<std::string>{"Qto.Area", "File.Author", "File.FileName", "File.Schema",
                                        "File.Time Stamp", "Pset.Width"}))
        << "by property name, then set";
    EXPECT_EQ(report.AvailableMaterials.Names, (std::set<std::wstring>{L"Brick", L"Concrete", L"Screed"}));
}

// FirstProject and NextProject step through the project objects and return null at the end; walls
// and slabs are passed over.
TEST_F(ReportDefinition, ProjectFilesOnePerProjectObject)
{
    exporter::Exporter report;
    std::vector<std::string> files;
    // The texts are copied out inside the loop, before the next step asks for another project.
    for (const exporter::ProjectInfo* project = report.FirstProject(); project; project = report.NextProject())
        files.push_back(Narrow(project->FileName + L" @ " + project->TimeStamp));
    // The second project lists its Time Stamp first, so the walk stops before reaching its
    // FileName and the name stays empty.
    EXPECT_EQ(files, (std::vector<std::string>{"C:/Models/first.ifc @ 2024-05-01T10:00:00",
                                               " @ 2024-06-02T11:00:00"}))
        << "the walk of a project ends at its time stamp; the first file's name does not carry over";
    // Asking again after the end gives null once more and does not wrap round to the first
    // project.
    EXPECT_EQ(report.NextProject(), nullptr);
    ASSERT_NE(report.FirstProject(), nullptr) << "the walk starts again";
    // This is another call, and each call to FirstProject starts over, so it gives the first file
    // again and not the second.
    EXPECT_EQ(report.FirstProject()->FileName, L"C:/Models/first.ifc");
}

} // namespace
