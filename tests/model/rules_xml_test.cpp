/*
 * Checks that rules, points and gradients are written as exact XML text and read back to the same
 * content. Saved and LoadFrom carry an object through an XML document; results are compared as
 * saved text, as single fields or as the text of DumpRule and DumpGradient. EveryKind supplies the
 * large tree that the round-trip, malformed and mutation tests use, each building its own copy.
 * The load tests also fix what an absent, unknown or broken part does: keep the present state,
 * fall back to a default, or fail and leave the object unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/predicate.h"
#include "model/predicate_gradient.h"
#include "model/predicate_selector.h"
#include "model/xml_helpers.h"
#include "platform/win/utf8.h"
#include "platform/xmldom/xmlintf.h"
#include "tests/model/rule_dump.h"

namespace {

using namespace predicate;
using testing_dump::DumpGradient;
using testing_dump::DumpRule;

// The object saved as the root of a new document, without the declaration.
template <typename Object>
std::string Saved(const Object& object)
{
    IXMLDocument document = NewXMLDocument();
    object.Save(document.AddChild(object.ElementName()));
    std::string text = win::ToUtf8(document.SaveToXML());
    // Drops the text up to the first line break, which is the declaration. Without a break, npos +
    // 1 wraps to 0 and the whole text is kept.
    return text.substr(text.find('\n') + 1);
}

template <typename Object>
void LoadFrom(Object& object, const std::string& text)
{
    IXMLDocument document = LoadXMLData(win::FromUtf8(text));
    object.Load(document.DocumentElement());
}

// A selector's Guid appears in its saved text, so exact comparisons need this fixed one; its
// digits must match those in the expected texts.
GUID FixedGuid()
{
    GUID guid;
    CLSIDFromString(L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", &guid);
    return guid;
}

template <typename Rule>
Rule& Append(Multi& parent, std::unique_ptr<Rule> rule)
{
    // Taken before the pointer is moved. Moving the pointer leaves the rule where it is, so the
    // reference stays good while parent holds the rule.
    Rule& added = *rule;
    parent.Children.push_back(std::move(rule));
    return added;
}

template <typename Rule>
Rule& Append(Multi& parent)
{
    return Append(parent, std::make_unique<Rule>());
}

// Goes through the setters so that the number, boolean form and matcher follow the new value.
void SetRule(PredicateWithValue& rule, int operation, const std::wstring& value)
{
    rule.SetOperation(operation);
    rule.SetValue(value);
}

// A selector whose rules hold every kind that has an element of its own,
// with every field away from its default somewhere.
std::unique_ptr<Selector> EveryKind()
{
    auto selector = std::make_unique<Selector>();
    selector->Mode = 4;
    // Holds characters that an attribute must escape. A tab or line break written raw would be
    // read back as a space.
    selector->library::Object::Name = L"Everything <&> \"quoted\"\ttab\nline";
    selector->Color.Color = 0x00ABCDEF;
    Include& include = selector->Include;
    // A new Include already holds an entity rule, which would otherwise come first among the
    // children.
    include.Clear();
    include.IsAnd = true;

    auto& entity = Append<Entity>(include);
    SetRule(entity, opEqual, L"IfcWall");
    entity.Negation = true;
    auto& simple = Append<SimpleProperty>(include);
    // Reads as the number 3, but the XML has to carry the typed text.
    SetRule(simple, opGreaterEqual, L"2*1.5");
    simple.Name = L"Width";
    auto& property = Append<Property>(include);
    SetRule(property.PropertyName, opEqual, L"LoadBearing");
    SetRule(property.PropertyValue, opEqual, L"yes");
    SetRule(property.PropertySet, opMatch, L"Pset_*");
    property.PropertySet.Active = false;
    auto& name = Append<Name>(include);
    SetRule(name, opNotMatch, L"Wall");
    name.Color.Color = 0xFF0000;
    name.Color.WithChildren = false;
    auto& description = Append<Description>(include);
    SetRule(description, opMatch, L"  spaced  ");
    auto& material = Append<Material>(include);
    SetRule(material, opNotEqual, L"Beton C30/37");
    material.Active = false;
    auto& nested = Append<Selector>(include);
    nested.Mode = smSelected;
    nested.library::Object::Name = L"inner";
    // Relies on the entity rule that a new selector's Include starts with; after a Clear, front()
    // would have nothing to return.
    SetRule(static_cast<Entity&>(*nested.Include.Children.front()), opEqual, L"IfcSlab");
    auto& inner = Append<Include>(include);
    inner.Clear();
    SetRule(Append<Name>(inner), opEqual, L"x");
    auto& exclude = Append<Exclude>(include);
    exclude.IsAnd = true;
    // The constructor argument sets IsAnd, so this one needs the overload that takes a finished
    // rule.
    auto& both = Append<Bool>(include, std::make_unique<Bool>(true));
    SetRule(Append<Entity>(both), opEqual, L"IfcDoor");
    auto& either = Append<Bool>(both, std::make_unique<Bool>(false));
    either.Negation = true;
    SetRule(Append<Description>(either), opLower, L"5");
    auto& list = Append<List>(include);
    // The last id is 2^64 - 1, which a signed 64-bit number cannot hold.
    list.Ids = {7, 42, 18446744073709551615ull};
    auto& classification = Append<Classification>(include);
    SetRule(classification.ClassificationName, opEqual, L"Uniclass");
    SetRule(classification.ClassificationReference, opNotMatch, L"Ss_25*");
    SetRule(Append<ClassificationName>(include), opNotEqual, L"OmniClass");
    SetRule(Append<ClassificationReference>(include), opMatch, L"");

    SetRule(Append<Name>(selector->Exclude), opMatch, L"temp");
    selector->List.Ids = {1, 2};
    return selector;
}

struct SaveCase {
    const char* name;
    std::function<std::string()> save;
    const char* expected;
};

TEST(RulesXml, WritesTheExactText)
{
    const SaveCase cases[] = {
        {"point value", [] { Point p; p.Value = 2.5; return Saved(p); }, "<Point Value=\"2.500000\" />\n"},
        {"point with all three",
         [] { Point p; p.Color = 255; p.Value = -0.125; p.Text = L"a&b"; return Saved(p); },
         "<Point Color=\"255\" Value=\"-0.125000\" Text=\"a&amp;b\" />\n"},
        {"empty gradient writes no element",
         [] {
             // Saved cannot serve here, as it creates the object's element itself; WriteChild is
             // what decides whether there is one.
             IXMLDocument document = NewXMLDocument();
             IXMLNode column = document.AddChild(L"Column");
             xml::WriteChild(Gradient(), column);
             // The 39 characters cut off are the declaration and its line break.
             return win::ToUtf8(document.SaveToXML()).substr(39);
         },
         "<Column />\n"},
        {"gradient leaves out points without content",
         [] {
             Gradient g;
             g.Type = gtDiscreet;
             // The middle point keeps its defaults and is left out, so three points give two
             // elements.
             g.Points.resize(3);
             g.Points[0].Color = 0xFF0000;
             // Zero is a real value and is written; a point without one holds NoValue.
             g.Points[0].Value = 0;
             g.Points[2].Color = 255;
             g.Points[2].Value = 10;
             g.Points[2].Text = L"top";
             return Saved(g);
         },
         "<Gradient Type=\"Discreet\">\n"
         "  <Point Color=\"16711680\" Value=\"0.000000\" />\n"
         "  <Point Color=\"255\" Value=\"10.000000\" Text=\"top\" />\n"
         "</Gradient>\n"},
        {"empty value keeps its child", [] { return Saved(Entity()); },
         "<Entity Operation=\"Equal\">\n  <Value />\n</Entity>\n"},
        {"common part",
         [] {
             // Negation, Active and the operation become attributes; the colour and the value
             // become child elements, in that order.
             Name n;
             n.Negation = true;
             n.Active = false;
             n.Color.Color = 42;
             n.Color.WithChildren = false;
             SetRule(n, opNotMatch, L"W*");
             return Saved(n);
         },
         "<Name Negation=\"true\" Active=\"false\" Operation=\"NotMatch\">\n"
         "  <Color Color=\"42\" WithChildren=\"false\" />\n"
         "  <Value>W*</Value>\n"
         "</Name>\n"},
        {"colour of the children only",
         [] { Entity e; e.Color.WithChildren = false; return Saved(e); },
         "<Entity Operation=\"Equal\">\n  <Color WithChildren=\"false\" />\n  <Value />\n</Entity>\n"},
        {"simple property",
         [] { SimpleProperty s; SetRule(s, opGreater, L"2.5"); s.Name = L"Height"; return Saved(s); },
         "<SimpleProperty Operation=\"Greater\" Name=\"Height\">\n  <Value>2.5</Value>\n</SimpleProperty>\n"},
        {"conjunction",
         [] { Bool b(true); SetRule(Append<Entity>(b), opEqual, L"IfcWall"); return Saved(b); },
         "<Bool Type=\"And\">\n"
         "  <Entity Operation=\"Equal\">\n    <Value>IfcWall</Value>\n  </Entity>\n"
         "</Bool>\n"},
        {"property members", [] { return Saved(Property()); },
         "<Property>\n"
         "  <Name Operation=\"Equal\">\n    <Value />\n  </Name>\n"
         "  <Value Operation=\"Any\">\n    <Value />\n  </Value>\n"
         "  <Set Operation=\"Any\">\n    <Value />\n  </Set>\n"
         "</Property>\n"},
        {"classification members", [] { return Saved(Classification()); },
         "<Classification>\n"
         "  <ClassificationName Operation=\"Equal\">\n    <Value />\n  </ClassificationName>\n"
         "  <ClassificationReference Operation=\"Match\">\n    <Value />\n  </ClassificationReference>\n"
         "</Classification>\n"},
        {"list id beyond the signed range",
         [] { List l; l.Ids = {18446744073709551615ull}; return Saved(l); },
         "<List>\n  <Id>18446744073709551615</Id>\n</List>\n"},
        {"selector in the rules mode writes the mode number",
         [] {
             Selector s;
             s.Guid = FixedGuid();
             s.library::Object::Name = L"Walls";
             // 4 has no name among the modes, so its digits are written, while smVisible is
             // written as a word.
             s.Mode = 4;
             return Saved(s);
         },
         "<Selector Guid=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Name=\"Walls\" Mode=\"4\">\n"
         "  <Include Type=\"Or\">\n"
         "    <Entity Operation=\"Any\">\n      <Value />\n    </Entity>\n"
         "  </Include>\n"
         "  <Exclude Type=\"Or\" />\n"
         "  <List />\n"
         "</Selector>\n"},
        {"selector in a named mode",
         [] { Selector s; s.Guid = FixedGuid(); s.Mode = smVisible; s.Include.Clear(); return Saved(s); },
         "<Selector Guid=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Name=\"\" Mode=\"Visible\">\n"
         "  <Include Type=\"Or\" />\n"
         "  <Exclude Type=\"Or\" />\n"
         "  <List />\n"
         "</Selector>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.save(), c.expected) << c.name;
}

struct LoadCase {
    const char* name;
    const char* xml;
    // The text of DumpRule: a line starts with the kind number, so 11 is the Include itself and
    // its children follow, indented.
    const char* expected;
};

// Loaded into a new include rule, whose default entity rule must go.
TEST(RulesXml, ReadsChildrenThroughTheirElementNames)
{
    // A Bool shows kind 13 as a conjunction and 14 as a disjunction. Ids that are no number read
    // as 0, and two such ids leave one 0 in the list. An Entity without an Operation attribute
    // keeps Equal, while the unknown "Like" becomes Any.
    const LoadCase cases[] = {
        {"no children", "<Include/>", "11 or\n"},
        {"Bool with Type And, and without Type",
         "<Include><Bool Type=\"And\"><Entity/><Entity/></Bool><Bool/></Include>",
         "11 or\n  13 and\n    1 Equal '' number=0 bool=2 matcher\n    1 Equal '' number=0 bool=2 matcher\n  14 or\n"},
        {"member names, colour, unknown names and other nodes are skipped",
         "<Include Type=\"And\"><Value/><Set/><Color Color=\"5\"/><Wall/><!-- note -->text<Name/></Include>",
         "11 color=5 and\n  4 Match '' number=0 bool=2 matcher\n"},
        {"a type other than And is a disjunction", "<Include Type=\"and\"/>", "11 or\n"},
        {"value as the element's only text",
         "<Include><Name Operation=\"Equal\">Wall</Name></Include>",
         "11 or\n  4 Equal 'Wall' bool=2 matcher\n"},
        {"value child, unknown operation and blank value",
         "<Include><Entity Operation=\"Like\">\n  <Value>IfcWall</Value>\n</Entity>"
         "<Description><Value> </Value></Description></Include>",
         "11 or\n  1 Any 'IfcWall' bool=2 matcher\n  5 Match ' ' number=0 bool=2 matcher\n"},
        {"ids: unsigned, no number, no text",
         "<Include><List><Id>18446744073709551615</Id><Id>x</Id><Id><b/></Id><Id> 12 </Id><Other>5</Other></List>"
         "</Include>",
         "11 or\n  15 ids=0,12,18446744073709551615\n"},
    };
    for (const auto& c : cases) {
        Include include;
        LoadFrom(include, c.xml);
        EXPECT_EQ(DumpRule(include), c.expected) << c.name;
    }
}

TEST(RulesXml, SelectorReadsItsModeAndKeepsAbsentMembers)
{
    // Names are matched with their case, so "visible" gives smAll like other unknown words; digits
    // may have spaces around them.
    const std::pair<const char*, int> modes[] = {
        {"", smAll}, {"Visible", smVisible}, {"4", 4}, {" 17 ", 17}, {"Custom", smAll}, {"visible", smAll},
    };
    for (const auto& [text, mode] : modes) {
        Selector selector;
        // Starts away from smAll, so that falling back to smAll differs from leaving the mode
        // alone.
        selector.Mode = smSelected;
        LoadFrom(selector, std::string("<Selector Mode=\"") + text + "\"/>");
        EXPECT_EQ(selector.Mode, mode) << "mode text '" << text << "'";
    }

    Selector kept;
    kept.Mode = smActive;
    // Mode and Include are absent here and stay as they were; the lower-case GUID digits read as
    // the same GUID.
    LoadFrom(kept, "<Selector Guid=\"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}\"><Exclude><Name/></Exclude></Selector>");
    EXPECT_EQ(kept.Guid, FixedGuid());
    EXPECT_EQ(kept.Mode, smActive);
    EXPECT_EQ(DumpRule(kept.Include), "11 or\n  1 Any '' number=0 bool=2 matcher\n");
    EXPECT_EQ(DumpRule(kept.Exclude), "12 or\n  4 Match '' number=0 bool=2 matcher\n")
        << "a rule loaded without a value has the forms of the empty value";

    Selector emptied;
    // Unlike an absent Include, an empty one clears the default entity rule.
    LoadFrom(emptied, "<Selector><Include/></Selector>");
    EXPECT_TRUE(emptied.Include.Children.empty());
}

TEST(RulesXml, PointsAndGradientsRead)
{
    Point point;
    // A Value that is no number reads as 0 without an error, unlike a bad colour.
    LoadFrom(point, "<Point Value=\"abc\" Text=\"t\"/>");
    EXPECT_EQ(point.Value, 0.0);
    // The leading number counts and the rest is ignored: 2.5e1 gives 25 and "kg" is dropped.
    LoadFrom(point, "<Point Value=\" 2.5e1kg\" Color=\"+7\"/>");
    EXPECT_EQ(point.Value, 25.0);
    EXPECT_EQ(point.Color, 7u);
    // The second load had no Text, so the one from the first stays.
    EXPECT_EQ(point.Text, L"t");

    // Every element is a point whatever its name; the index follows the points.
    Gradient gradient;
    // Points from before the load must go, or the dump below would show seven.
    gradient.Points.resize(5);
    LoadFrom(gradient,
             "<Gradient Type=\"List\">\n  <Point Text=\"a\" Color=\"1\"/>\n  <!-- gap -->\n"
             "  <Other Text=\"b\" Value=\"3\"/>\n</Gradient>");
    EXPECT_EQ(DumpGradient(gradient), "type=2 index=2\n  1 none 'a'\n  0 3 'b'\n");
    // This is not the name written for gtDiscreet, so the type becomes 0; the points and the index
    // are emptied too.
    LoadFrom(gradient, "<Gradient Type=\"Discrete\"/>");
    EXPECT_EQ(DumpGradient(gradient), "type=0 index=0\n");
}

TEST(RulesXml, EveryKindSurvivesARoundTrip)
{
    auto original = EveryKind();
    std::string text = Saved(*original);

    Selector loaded;
    LoadFrom(loaded, text);
    // The dump includes the derived number, boolean form and matcher, so these are checked as well
    // as the stored fields.
    EXPECT_EQ(DumpRule(loaded), DumpRule(*original));

    // A second load into the same selector replaces, never adds.
    LoadFrom(loaded, text);
    EXPECT_EQ(DumpRule(loaded), DumpRule(*original));
}

struct BadCase {
    const char* name;
    std::function<std::unique_ptr<xml::Interface>()> make;
    // Owns its text, because some cases build theirs at run time and the temporaries are gone once
    // the table is made.
    std::string xml;
    bool conversion;  // a conversion error, else a document error
    // Each part has to occur somewhere in the error message; their order does not matter.
    std::vector<const char*> message;
};

std::unique_ptr<xml::Interface> MakeSelector() { return std::unique_ptr<Predicate>(EveryKind()); }

std::unique_ptr<xml::Interface> MakeGradient()
{
    // Has a point already, so a load that clears the points before it fails is noticed.
    auto gradient = std::make_unique<Gradient>();
    gradient->Points.resize(1);
    gradient->Points[0].Text = L"kept";
    return gradient;
}

// Two outer elements are added, so 300 levels means 302 elements deep, which is refused, and 200
// means 202, which loads.
std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<Bool>";
    for (int i = 0; i < levels; ++i)
        text += "</Bool>";
    return "<Selector><Include>" + text + "</Include></Selector>";
}

// Each document fails with an error that names the culprit, and the object
// is left exactly as it was, even where good parts came before the bad one.
TEST(RulesXml, MalformedDocumentsFailAndChangeNothing)
{
    std::string full = Saved(*EveryKind());
    const BadCase cases[] = {
        {"bad GUID", MakeSelector, "<Selector Name=\"New\" Mode=\"Active\" Guid=\"{1234}\"><Include/></Selector>", true,
         {"{1234}", "GUID", "Guid", "Selector"}},
        {"GUID without braces", MakeSelector,
         "<Selector Guid=\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\"/>", true, {"not a valid GUID"}},
        {"maybe as a boolean, deep in the tree", MakeSelector,
         "<Selector Name=\"New\"><Include><Bool><Entity/><Entity Negation=\"maybe\"/></Bool></Include></Selector>",
         true, {"maybe", "boolean", "Negation", "Entity"}},
        {"empty Active", MakeSelector, "<Selector><Exclude><Name Active=\"\"/></Exclude></Selector>", true,
         {"Active", "Name"}},
        {"colour beyond 32 bits", MakeSelector,
         "<Selector><Include><Name><Color Color=\"4294967296\"/></Name></Include></Selector>", true,
         {"4294967296", "Color"}},
        {"negative colour", MakeSelector, "<Selector><Color Color=\"-1\"/></Selector>", true, {"-1", "Color"}},
        {"WithChildren not a boolean", MakeSelector,
         "<Selector><List><Color WithChildren=\"yes\"/></List></Selector>", true, {"WithChildren"}},
        {"bad member of a property rule", MakeSelector,
         "<Selector><Include><Property><Name><Value>h</Value></Name><Set Active=\"no\"/></Property></Include></Selector>",
         true, {"Active", "Set"}},
        {"value that holds elements", MakeSelector,
         "<Selector><Include><Name><Value><b/></Value></Name></Include></Selector>", false, {"Value"}},
        {"point colour", MakeGradient, "<Gradient Type=\"List\"><Point Text=\"a\"/><Point Color=\"red\"/></Gradient>",
         true, {"red", "Color", "Point"}},
        {"truncated file", MakeSelector, full.substr(0, full.size() / 2), false, {"line"}},
        {"not XML at all", MakeSelector, "Selector", false, {"XML"}},
        {"nested too deeply", MakeSelector, Nested(300), false, {"nested deeper"}},
    };
    for (const auto& c : cases) {
        auto object = c.make();
        std::string before = Saved(*object);
        try {
            LoadFrom(*object, c.xml);
            ADD_FAILURE() << c.name << ": loaded without an error";
        } catch (const Exception& error) {
            // Checked in both directions: a conversion error where a document error is due fails
            // too.
            EXPECT_EQ(dynamic_cast<const EConvertError*>(&error) != nullptr, c.conversion) << c.name << ": " << error.what();
            if (!c.conversion) {
                EXPECT_NE(dynamic_cast<const EXMLDocError*>(&error), nullptr) << c.name << ": " << error.what();
            }
            for (const char* part : c.message)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << c.name << ": " << error.what();
        }
        // Outside the try block, so the object is compared whether the load failed or not.
        EXPECT_EQ(Saved(*object), before) << c.name;
    }

    Selector deep;
    LoadFrom(deep, Nested(200));
    // The one child is the outermost Bool; the rest are nested inside it.
    EXPECT_EQ(deep.Include.Children.size(), 1u);
}

// Mutated rule documents never crash the load: they load or fail with an
// error of the run-time library.
TEST(RulesXml, MutatedDocumentsLoadOrFailCleanly)
{
    const std::string base = Saved(*EveryKind());
    const std::string alphabet = "<>/=\"&#;!- \nax019Bool";
    // A fixed seed repeats the same documents from run to run with the same library.
    std::mt19937 random(20261221);
    // Gives 0 to n - 1 and draws from the shared generator. n must be at least 1, since 0 - 1
    // wraps to the largest size.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = base;
        int mutations = 1 + static_cast<int>(pick(4));
        // An erase or a cut can leave no text, and pick would then be called with 0.
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            std::size_t at = pick(text.size());
            // Replace one character, erase 1 to 40, insert a copied slice of 0 to 59, or cut the
            // text at this place. erase and substr stop at the end of the text by themselves.
            switch (pick(4)) {
            case 0: text[at] = alphabet[pick(alphabet.size())]; break;
            case 1: text.erase(at, 1 + pick(40)); break;
            case 2: text.insert(at, text.substr(pick(text.size()), pick(60))); break;
            default: text.resize(at); break;
            }
        }
        try {
            Selector selector;
            LoadFrom(selector, text);
            Saved(selector);
            ++loaded;
        } catch (const Exception&) {
        }
    }
    // Guards against a test that passes because every document was refused.
    EXPECT_GT(loaded, 0);
}

}  // namespace
