// The XML form of report definitions: exact texts, round trips, and loads
// that fail without changing the definition.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/xml_helpers.h"
#include "platform/win/locale.h"
#include "platform/win/utf8.h"
#include "platform/xmldom/xmlintf.h"
#include "report/exporter.h"
#include "tests/model/model_fixture.h"
#include "tests/model/rule_dump.h"

namespace {

using exporter::Column;
using exporter::Exporter;
using testing_dump::DumpGradient;
using testing_dump::DumpRule;

// Saves an object as the root of a new document and returns the text without its first line, the
// XML declaration, so expected texts start at the root element. A text without a line break would
// come back whole, because npos + 1 wraps to 0.
template <typename Object>
std::string Saved(const Object& object, const std::wstring& element)
{
    IXMLDocument document = NewXMLDocument();
    // The element name comes from the caller, which lets a single column be saved as a document of
    // its own.
    object.Save(document.AddChild(element));
    std::string text = win::ToUtf8(document.SaveToXML());
    return text.substr(text.find('\n') + 1);
}

std::string Saved(const Exporter& report) { return Saved(report, L"Exporter"); }

// The reverse of Saved: the root element goes to Load whatever its name is. Exceptions are passed
// on, which the test of malformed definitions depends on.
template <typename Object>
void LoadFrom(Object& object, const std::string& text)
{
    IXMLDocument document = LoadXMLData(win::FromUtf8(text));
    object.Load(document.DocumentElement());
}

GUID Guid(const wchar_t* text)
{
    GUID guid;
    CLSIDFromString(text, &guid);
    return guid;
}

// One line for the column, then its gradient, which ends its own line. Flags show only when set.
// The multiplier prints with the stream's default six significant digits, so 1e-9 reads "x1e-09"
// and smaller differences between two columns would not show.
std::string Dump(const Column& column)
{
    std::ostringstream out;
    out << "type=" << column.Type << " '" << win::ToUtf8(column.Set) << "' '" << win::ToUtf8(column.Name) << "' '"
        << win::ToUtf8(column.Edition) << "' index=" << column.Index << (column.Grouping ? " grouping" : "")
        << (column.Aggregation ? " aggregation" : "") << (column.DontDistinct ? " dont-distinct" : "") << " unit='"
        << win::ToUtf8(column.Unit.DisplayName()) << "' original='" << win::ToUtf8(AnsiToWide(column.Unit.OriginalName))
        << "' x" << column.Unit.TagMultiplier << "\n"
        << DumpGradient(column.Gradient);
    return out.str();
}

// The ten options as flags and numbers.
std::string Options(const Exporter& report)
{
    // Flags print as 0 or 1 in a fixed order. The values set by FillDefinition give "010001
    // theme=3 1 view=2 1".
    std::ostringstream out;
    out << report.SummaryOnTop << report.ExtraSpacing << report.UseColors << report.UseUserColors
        << report.AddColumnCount << report.Distinct << " theme=" << report.Theme << " " << report.AddView
        << " view=" << report.View << " " << report.ViewsOnSeparateSheet;
    return out.str();
}

// The text by which two definitions are compared. NeedsRebuild is not part of it, so tests that
// care about that flag check it separately.
std::string Dump(const Exporter& report)
{
    std::ostringstream out;
    out << Options(report) << " '" << win::ToUtf8(report.Name) << "' " << win::ToUtf8(xml::GuidText(report.Guid))
        << "\n"
        << DumpRule(report.Selector);
    for (const Column* column : report.Columns.Items)
        out << Dump(*column);
    return out.str();
}

// Appends a column and hands back the pointer, so the caller can set units, flags and gradients on
// the column already in the report.
Column* Add(Exporter& report, std::int32_t type, const std::wstring& name, const std::wstring& set = L"")
{
    auto* column = report.Columns.Add(new Column);
    column->Type = type;
    column->Name = name;
    column->Set = set;
    return column;
}

predicate::Point MakePoint(std::uint32_t color, double value, const std::wstring& text = L"")
{
    predicate::Point point;
    point.Color = color;
    point.Value = value;
    point.Text = text;
    return point;
}

// A definition with every option away from its default, rules, and columns
// of several types with units and gradients of the three kinds.
void FillDefinition(Exporter& report)
{
    // An option that a load skipped would keep its value from here and so differ from a new
    // Exporter. That only works while each value stays unlike its default, for example View 2
    // against 4.
    report.SummaryOnTop = false;
    report.ExtraSpacing = true;
    report.UseColors = false;
    report.UseUserColors = false;
    report.AddColumnCount = false;
    report.Distinct = true;
    report.Theme = 3;
    report.AddView = true;
    report.View = 2;
    report.ViewsOnSeparateSheet = true;
    // The ampersand has to be escaped on saving and restored on loading.
    report.Name = L"Walls & slabs";
    report.Selector.Mode = 5;
    // Relies on a new selector having one Entity as the first child of its Include group, as the
    // text of a new definition shows. With an empty group, front() would be undefined.
    auto& entity = static_cast<predicate::Entity&>(*report.Selector.Include.Children.front());
    entity.SetOperation(predicate::opEqual);
    entity.SetValue(L"IfcWall");
    entity.Color.Color = 0x0000FF;
    report.Selector.List.Ids = {101, 102};

    Column* area = Add(report, exporter::TypeProperty, L"Area", L"Qto");
    area->Aggregation = true;
    area->DontDistinct = true;
    area->Unit.Name = WideToAnsi(L"m2");
    area->Unit.OriginalName = "mm2";
    area->Unit.TagMultiplier = 1e-6;
    // This gradient keeps its default type. The next columns use gtList and gtDiscreet, which
    // makes up the three kinds.
    area->Gradient.Points = {MakePoint(0xFF0000, 0), MakePoint(0x00FF00, 12.75), MakePoint(0x0000FF, 100)};
    Column* classification = Add(report, exporter::TypeClassification, L"Uniclass");
    classification->Edition = L"2015";
    classification->Grouping = true;
    classification->Gradient.Type = predicate::gtList;
    // The points of this list are told apart by their texts, with NoValue in place of a number.
    classification->Gradient.Points = {MakePoint(0x112233, predicate::NoValue, L"EF_25"),
                                       MakePoint(0x445566, predicate::NoValue, L"EF_30")};
    Column* thickness = Add(report, exporter::TypeLayerThickness, L"");
    thickness->Index = 2;
    // Unit names are held as ANSI text. The č lies outside ASCII, so this name also exercises the
    // code page conversion.
    thickness->Unit.Name = WideToAnsi(L"Kč");
    thickness->Gradient.Type = predicate::gtDiscreet;
    thickness->Gradient.Points = {MakePoint(0x010203, -1.5), MakePoint(0, 0.25, L"thin")};
    Add(report, exporter::TypeObjectLink, L"Link");
    // The points were assigned directly, so the index over them is rebuilt once they are in place.
    // The gradient dump prints an index figure, which a comparison with a loaded definition
    // includes.
    for (Column* column : report.Columns.Items)
        column->Gradient.RebuildIndex();
}

class ReportXml : public lumora_test::ModelFixture {
protected:
    // An empty object list is enough, since these tests deal with definitions and not with report
    // rows.
    void SetUp() override { LoadJson(R"({"objects": []})"); }
};

TEST_F(ReportXml, NewDefinitionWithDefaultColumns)
{
    Exporter report;
    report.SetDefaultColumns();
    // Both GUIDs appear in the expected text, so they are set to known values.
    report.Guid = Guid(L"{11111111-2222-3333-4444-555555555555}");
    report.Selector.Guid = Guid(L"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    // The name is read from the column instead of being spelled out. It goes into the expected
    // text unescaped, so it must not contain characters that XML escapes.
    std::string link = win::ToUtf8(report.Columns[2]->Name);
    // The report writes its options even at their defaults, while a column leaves out flags, type
    // and index at theirs, along with an empty unit or gradient. That is why only the third column
    // has a Type.
    EXPECT_EQ(Saved(report),
              "<Exporter SummaryOnTop=\"true\" ExtraSpacing=\"false\" UseColors=\"true\" UseUserColors=\"true\" "
              "AddColumnCount=\"true\" Distinct=\"false\" Theme=\"0\" Guid=\"{11111111-2222-3333-4444-555555555555}\" "
              "AddView=\"false\" View=\"4\" ViewsOnSeparateSheet=\"false\">\n"
              "  <Name />\n"
              "  <Selector Guid=\"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\" Name=\"\" Mode=\"All\">\n"
              "    <Include Type=\"Or\">\n"
              "      <Entity Operation=\"Any\">\n"
              "        <Value />\n"
              "      </Entity>\n"
              "    </Include>\n"
              "    <Exclude Type=\"Or\" />\n"
              "    <List />\n"
              "  </Selector>\n"
              "  <Columns>\n"
              "    <Column>\n"
              "      <Property Set=\" Element Specific\" Name=\"IfcEntity\" />\n"
              "    </Column>\n"
              "    <Column>\n"
              "      <Property Set=\" Element Specific\" Name=\"Name\" />\n"
              "    </Column>\n"
              "    <Column Type=\"8\">\n"
              "      <Property Set=\"\" Name=\"" + link + "\" />\n"
              "    </Column>\n"
              "  </Columns>\n"
              "</Exporter>\n");
}

TEST_F(ReportXml, ColumnWritesItsUnitTwiceAndReadsItFromTheChild)
{
    Column volume;
    volume.Name = L"Volume";
    volume.Unit.Name = "m3";
    volume.Unit.OriginalName = "m3";
    // The unit name appears both on Property and in the Unit child. TagMultiplier is left out
    // because it is still 1.
    EXPECT_EQ(Saved(volume, L"Column"),
              "<Column>\n"
              "  <Property Set=\"\" Name=\"Volume\" Unit=\"m3\" />\n"
              "  <Unit Name=\"m3\" OriginalName=\"m3\" />\n"
              "</Column>\n");

    Column flagged;
    flagged.Grouping = flagged.Aggregation = flagged.DontDistinct = true;
    flagged.Type = exporter::TypeLayerMaterial;
    flagged.Index = 1;
    flagged.Edition = L"2015";
    // Without a unit name there is no Unit attribute on Property, yet a multiplier other than 1 is
    // enough for the Unit child to be written.
    flagged.Unit.TagMultiplier = 0.001;
    EXPECT_EQ(Saved(flagged, L"Column"),
              "<Column Grouping=\"true\" Aggregation=\"true\" DontDistinct=\"true\" Type=\"5\" Index=\"1\">\n"
              "  <Property Set=\"\" Name=\"\" Edition=\"2015\" />\n"
              "  <Unit TagMultiplier=\"0.001\" />\n"
              "</Column>\n");

    // The two places name different units, cm3 and m3, to show which one counts: the child's m3
    // wins.
    Column read;
    LoadFrom(read, "<Column><Property Name=\"V\" Unit=\"cm3\"/><Unit Name=\"m3\" OriginalName=\"mm3\" "
                   "TagMultiplier=\"1e-9\"/></Column>");
    EXPECT_EQ(Dump(read), "type=0 '' 'V' '' index=0 unit='m3' original='mm3' x1e-09\ntype=0 index=0\n");
    // With no Unit child the attribute is ignored, and the name stays empty.
    Column attributeOnly;
    LoadFrom(attributeOnly, "<Column><Property Name=\"V\" Unit=\"cm3\"/></Column>");
    EXPECT_EQ(attributeOnly.Unit.Name, "");

    exporter::Unit unit;
    // Starts from 5 to show that a Unit element without the attribute resets the multiplier to 1
    // instead of keeping the old value.
    unit.TagMultiplier = 5;
    LoadFrom(unit, "<Unit Name=\"m\"/>");
    EXPECT_EQ(unit.TagMultiplier, 1.0);
}

TEST_F(ReportXml, LoadSetsEveryOptionAndKeepsWhatIsAbsent)
{
    Exporter report;
    FillDefinition(report);
    // Cleared first, so that the check below shows the load itself raising it.
    report.NeedsRebuild = false;
    std::string columns;
    for (const Column* column : report.Columns.Items)
        columns += Dump(*column);

    // Absent attributes and absent child elements are treated differently: the options fall back
    // to those of a new Exporter, while name, selector and columns stay as they were.
    LoadFrom(report, "<Exporter/>");
    EXPECT_EQ(Options(report), Options(Exporter()));
    EXPECT_EQ(report.Name, L"Walls & slabs");
    EXPECT_EQ(report.Selector.Mode, 5);
    std::string kept;
    for (const Column* column : report.Columns.Items)
        kept += Dump(*column);
    EXPECT_EQ(kept, columns);
    EXPECT_TRUE(report.NeedsRebuild);

    // A Columns element replaces the whole list, so the four old columns go. The Note element and
    // the loose text are skipped, which leaves two.
    LoadFrom(report, "<Exporter><Columns><Column><Property Name=\"A\"/></Column><Note/>text"
                     "<Column Type=\"3\"/></Columns></Exporter>");
    // Stops the test on a wrong count, because the next lines index both columns.
    ASSERT_EQ(report.Columns.Count(), 2u);
    EXPECT_EQ(Dump(*report.Columns[0]), "type=0 '' 'A' '' index=0 unit='' original='' x1\ntype=0 index=0\n");
    EXPECT_EQ(Dump(*report.Columns[1]), "type=3 '' '' '' index=0 unit='' original='' x1\ntype=0 index=0\n");
}

TEST_F(ReportXml, DefinitionSurvivesARoundTrip)
{
    Exporter original;
    FillDefinition(original);
    std::string text = Saved(original);

    Exporter loaded;
    // Starts with the default columns, so a load that appended instead of replacing would show up
    // in the dump.
    loaded.SetDefaultColumns();
    LoadFrom(loaded, text);
    EXPECT_EQ(Dump(loaded), Dump(original));
}

// One malformed text, with a fragment that the error message must contain, such as the attribute
// or the bad value.
struct BadCase {
    const char* name;
    std::string xml;
    const char* message;
};

TEST_F(ReportXml, MalformedDefinitionsFailAndChangeNothing)
{
    Exporter good;
    FillDefinition(good);
    std::string full = Saved(good);
    // Several cases put valid content before the bad part, such as Theme, Name and a column ahead
    // of the rule with "nein", to catch a load that applies values as it reads them. The View
    // value 4294967300 is 2^32 + 4, so cutting it to 32 bits would quietly give 4, the default
    // view. The last case keeps two thirds of a good text, which ends it before the root element
    // is closed.
    const BadCase cases[] = {
        {"maybe as a boolean", "<Exporter Theme=\"2\" SummaryOnTop=\"maybe\"/>", "SummaryOnTop"},
        {"integer with a unit", "<Exporter Theme=\"4x\"/>", "Theme"},
        {"integer beyond 32 bits", "<Exporter View=\"4294967300\"/>", "View"},
        {"bad GUID", "<Exporter Guid=\"{G1111111-2222-3333-4444-555555555555}\"/>", "GUID"},
        {"column type", "<Exporter><Columns><Column/><Column Type=\"zwei\"/></Columns></Exporter>", "zwei"},
        {"decimal comma", "<Exporter><Columns><Column><Unit TagMultiplier=\"1,5\"/></Column></Columns></Exporter>",
         "TagMultiplier"},
        {"colour beyond 32 bits",
         "<Exporter><Columns><Column><Gradient><Point Color=\"99999999999\"/></Gradient></Column></Columns></Exporter>",
         "99999999999"},
        {"bad rule after good columns",
         "<Exporter Theme=\"1\"><Name>New</Name><Columns><Column/></Columns>"
         "<Selector Mode=\"Selected\"><Include><Name Active=\"nein\"/></Include></Selector></Exporter>",
         "nein"},
        {"name that holds elements", "<Exporter><Name><b/></Name></Exporter>", "Name"},
        {"truncated file", full.substr(0, full.size() * 2 / 3), "line"},
    };
    // A new report for each case keeps a failure in one from affecting the next.
    for (const auto& c : cases) {
        Exporter report;
        FillDefinition(report);
        report.NeedsRebuild = false;
        std::string before = Dump(report);
        try {
            LoadFrom(report, c.xml);
            // Reached only if the load did not throw. It records the failure and carries on, so
            // the state checks and remaining cases still run.
            ADD_FAILURE() << c.name << ": loaded without an error";
        } catch (const Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
        // A failed load must leave both the definition and the rebuild flag as they were.
        EXPECT_EQ(Dump(report), before) << c.name;
        EXPECT_FALSE(report.NeedsRebuild) << c.name;
    }
}

}  // namespace
