// The object tests of every rule, on the sample model and on small models.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/predicate.h"
#include "model/predicate_selector.h"
#include "model/object_info.h"
#include "platform/xmldom/xmlintf.h"
#include "tests/model/model_fixture.h"

namespace {

using lumora_test::ModelFixture;
using namespace predicate;

// Ids from the sample model; they mean something only after LoadSample. Tests that use LoadJson
// bring ids of their own.
constexpr std::uint64_t SouthWall = 1005;
constexpr std::uint64_t PartitionWall = 1009;
constexpr std::uint64_t Window = 1011;
constexpr std::uint64_t EntranceDoor = 1015;
constexpr std::uint64_t Beam = 1017;
constexpr std::uint64_t Site = 1002;

// Makes a rule with operation and value already set. A rule that also needs a property name, such
// as SimpleProperty, gets it from the caller.
template <class Rule>
std::unique_ptr<Rule> ValueRule(int operation, const wchar_t* value)
{
    auto rule = std::make_unique<Rule>();
    rule->SetOperation(operation);
    rule->SetValue(value);
    return rule;
}

class ObjectTests : public ModelFixture {};

TEST_F(ObjectTests, EntityNameAndDescriptionCompareTexts)
{
    LoadSample();
    auto entity = ValueRule<Entity>(opEqual, L"IFCWALL");
    EXPECT_TRUE(entity->Check(SouthWall)) << "Equal ignores case";
    EXPECT_FALSE(entity->Check(Window));
    entity->SetOperation(opNotEqual);
    EXPECT_FALSE(entity->Check(SouthWall));
    entity->SetOperation(opGreater);
    EXPECT_FALSE(entity->Check(SouthWall)) << "ordering operations fail on texts";
    entity->SetOperation(opAny);
    EXPECT_TRUE(entity->Check(1)) << "Any accepts even the all-objects id, which has no record";

    auto name = ValueRule<Name>(opMatch, L"south");
    EXPECT_TRUE(name->Check(SouthWall)) << "a value without star is searched anywhere";
    EXPECT_FALSE(name->Check(PartitionWall));
    name->Negation = true;
    EXPECT_FALSE(name->Check(SouthWall));
    EXPECT_TRUE(name->Check(PartitionWall));

    auto description = ValueRule<Description>(opMatch, L"x");
    EXPECT_FALSE(description->Check(SouthWall)) << "an empty description";
    // Three rules and all their checks share a single host call.
    EXPECT_EQ(Calls("get_object_info"), 1u) << "texts come from the information cache";
}

TEST_F(ObjectTests, MaterialRules)
{
    LoadSample();
    auto oak = ValueRule<Material>(opEqual, L"oak");
    EXPECT_TRUE(oak->Check(EntranceDoor));
    EXPECT_FALSE(oak->Check(SouthWall));
    // Any is stricter here than for the text rules, which accept even an id without a record.
    auto any = ValueRule<Material>(opAny, L"");
    EXPECT_TRUE(any->Check(SouthWall));
    EXPECT_FALSE(any->Check(Site)) << "Any needs at least one material";
    auto brick = ValueRule<Material>(opMatch, L"brick");
    EXPECT_TRUE(brick->Check(SouthWall)) << "some layer passes";
}

TEST_F(ObjectTests, SimplePropertyRules)
{
    LoadSample();
    // The value of the rule is compared with the property's value; which property that is depends
    // on Name, set separately.
    auto width = ValueRule<SimpleProperty>(opGreater, L"0.3");
    width->Name = L"WIDTH";
    EXPECT_TRUE(width->Check(SouthWall)) << "the name is found in any case, in any set";
    EXPECT_FALSE(width->Check(Beam)) << "no property of that name";
    auto any = ValueRule<SimpleProperty>(opAny, L"");
    any->Name = L"Mark";
    EXPECT_TRUE(any->Check(Window));
    EXPECT_FALSE(any->Check(SouthWall));
    // The value is the text "yes", which is how a true value reads once it has become display
    // text.
    auto external = ValueRule<SimpleProperty>(opEqual, L"yes");
    external->Name = L"IsExternal";
    EXPECT_TRUE(external->Check(SouthWall));
    EXPECT_FALSE(external->Check(PartitionWall));
}

TEST_F(ObjectTests, TextPropertyValuesAreEvaluated)
{
    LoadJson(R"({"objects": [
        {"id": 10, "properties": {"P": {"Size": "12"}}},
        {"id": 11, "properties": {"P": {"Size": "abc"}}},
        {"id": 12, "properties": {"P": {"Size": "2*3"}}}]})");
    // Text values are evaluated as expressions before they are compared. "12" counts as the number
    // 12 and is greater than 10, "abc" gives no number and fails, and "2*3" equals 6.
    auto greater = ValueRule<SimpleProperty>(opGreater, L"10");
    greater->Name = L"Size";
    EXPECT_TRUE(greater->Check(10));
    EXPECT_FALSE(greater->Check(11));
    auto six = ValueRule<SimpleProperty>(opEqual, L"6");
    six->Name = L"size";
    EXPECT_TRUE(six->Check(12));
    EXPECT_FALSE(six->Check(10));
}

TEST_F(ObjectTests, PropertyRulesNeedEveryActiveMemberOnOneProperty)
{
    LoadSample();
    Property rule;
    rule.PropertyName.SetValue(L"FireRating");
    rule.PropertyValue.SetOperation(opEqual);
    rule.PropertyValue.SetValue(L"REI 90");
    rule.PropertySet.SetOperation(opMatch);
    rule.PropertySet.SetValue(L"WallCommon");
    EXPECT_TRUE(rule.Check(SouthWall));
    EXPECT_FALSE(rule.Check(Window)) << "FireRating has no value there";

    // FireRating with "REI 90" is not in a set matching "Qto". That the wall may have other
    // properties in such a set does not help.
    rule.PropertySet.SetValue(L"Qto");
    EXPECT_FALSE(rule.Check(SouthWall)) << "name, value and set must pass on the same property";
    rule.PropertySet.Active = false;
    EXPECT_TRUE(rule.Check(SouthWall));
    // If this negation counted, the name would no longer match FireRating and the rule would fail.
    rule.PropertyName.Negation = true;
    EXPECT_TRUE(rule.Check(SouthWall)) << "a member's own negation has no effect";

    host.log.Clear();
    // The set member was switched off above, so now all three are inactive. The rule answers
    // before it reads any properties, hence no host call.
    rule.PropertyName.Active = false;
    rule.PropertyValue.Active = false;
    EXPECT_FALSE(rule.Check(SouthWall)) << "no active member accepts nothing";
    EXPECT_EQ(Calls("get_object_properties"), 0u);
}

TEST_F(ObjectTests, ClassificationRules)
{
    LoadSample();
    Classification rule;
    rule.ClassificationName.SetValue(L"uniclass - 2015");
    rule.ClassificationReference.SetValue(L"External");
    EXPECT_TRUE(rule.Check(SouthWall));
    EXPECT_FALSE(rule.Check(PartitionWall));
    // The iterator is a global that the fixture resets when it loads a model, so it is empty until
    // a rule needs it.
    ASSERT_TRUE(ClassificationIterator) << "the first test makes the shared iterator";

    // The wall does have a reference with this text, as the next check shows, but under another
    // system than the one named.
    rule.ClassificationReference.SetValue(L"Exterior");
    EXPECT_FALSE(rule.Check(SouthWall)) << "both texts must pass for the same reference";
    rule.ClassificationName.Active = false;
    EXPECT_TRUE(rule.Check(SouthWall)) << "only the reference member: any system";
    rule.ClassificationReference.Active = false;
    rule.ClassificationName.Active = true;
    rule.ClassificationName.SetValue(L"OmniClass Table 21");
    EXPECT_TRUE(rule.Check(SouthWall));
    EXPECT_FALSE(rule.Check(Window));
    rule.ClassificationName.Active = false;
    EXPECT_FALSE(rule.Check(SouthWall)) << "no active member accepts nothing";

    // The rule now tests the reference alone, against "Exterior".
    host.log.Clear();
    rule.ClassificationReference.Active = true;
    EXPECT_TRUE(rule.Check(1020)) << "another exterior wall";
    // Wall 1020 has not been checked before, but the data it refers to was already read for the
    // earlier objects.
    EXPECT_EQ(Calls("get_classification_data"), 0u) << "the shared iterator remembers what it met";
}

TEST_F(ObjectTests, CompositeRulesSelectorsAndLists)
{
    LoadSample();
    Bool all(true);
    Bool any(false);
    EXPECT_TRUE(all.Check(SouthWall)) << "an and-rule with no active children accepts every object";
    EXPECT_FALSE(any.Check(SouthWall)) << "an or-rule with no active children accepts none";
    all.Children.push_back(std::make_unique<Predicate>());
    EXPECT_TRUE(all.Check(SouthWall)) << "a plain rule is never active as a child";

    all.Children.push_back(ValueRule<Entity>(opEqual, L"IfcWall"));
    all.Children.push_back(ValueRule<Name>(opMatch, L"south"));
    EXPECT_TRUE(all.Check(SouthWall));
    EXPECT_FALSE(all.Check(PartitionWall));
    all.Negation = true;
    EXPECT_FALSE(all.Check(SouthWall)) << "negation inverts after combining";
    EXPECT_TRUE(all.Check(PartitionWall));
    // Index 2 is the name rule, after the plain rule and the entity rule. What remains asks for a
    // wall, which the partition wall is.
    all.Children[2]->Active = false;
    all.Negation = false;
    EXPECT_TRUE(all.Check(PartitionWall)) << "an inactive child does not count";

    // One passing child is enough: the beam fails the door rule and passes the second.
    any.Children.push_back(ValueRule<Entity>(opEqual, L"IfcDoor"));
    any.Children.push_back(ValueRule<Entity>(opEqual, L"IfcBeam"));
    EXPECT_TRUE(any.Check(Beam));
    EXPECT_FALSE(any.Check(SouthWall));

    // Exclude rejects nothing while it has no children; with one, an object that passes it is
    // refused although the selector would otherwise accept it.
    Selector selector;
    EXPECT_TRUE(selector.Check(SouthWall)) << "a default selector accepts every object";
    EXPECT_TRUE(selector.Check(1));
    selector.Exclude.Children.push_back(ValueRule<Entity>(opEqual, L"IfcWall"));
    EXPECT_FALSE(selector.Check(SouthWall));
    EXPECT_TRUE(selector.Check(Beam));

    // A list accepts exactly the ids it holds, whatever the objects are.
    List list;
    list.Ids = {Beam, Window};
    EXPECT_TRUE(list.Check(Beam));
    EXPECT_FALSE(list.Check(SouthWall));
}

// The rule saved into a new document and read back into a fresh rule of its
// kind, as a report definition is saved and opened again.
std::unique_ptr<Predicate> Reloaded(const Predicate& rule)
{
    IXMLDocument document = NewXMLDocument();
    rule.Save(document.AddChild(rule.ElementName()));
    // The rule goes through XML text and not just through the node tree, so losses in writing or
    // parsing show up as well.
    IXMLDocument read = LoadXMLData(document.SaveToXML());
    // The new rule starts with the defaults of its kind, so whatever Save leaves out stays at its
    // default after Load.
    std::unique_ptr<Predicate> loaded = Create(rule.Kind());
    loaded->Load(read.DocumentElement());
    return loaded;
}

// The value parts of a rule: itself, or the members of a property or
// classification rule.
std::vector<PredicateWithValue*> ValueParts(Predicate& rule)
{
    // The pointers lead into the rule and are valid only as long as it lives. A rule of another
    // kind has to be a PredicateWithValue itself, or the list would hold a null pointer.
    if (auto* property = dynamic_cast<Property*>(&rule))
        return {&property->PropertyName, &property->PropertyValue, &property->PropertySet};
    if (auto* classification = dynamic_cast<Classification*>(&rule))
        return {&classification->ClassificationName, &classification->ClassificationReference};
    return {dynamic_cast<PredicateWithValue*>(&rule)};
}

TEST_F(ObjectTests, ARuleWithAnEmptyValueSelectsTheSameObjectsAfterASaveAndALoad)
{
    LoadSample();
    const int kinds[] = {pkEntity, pkSimpleProperty, pkProperty, pkName, pkDescription, pkMaterial, pkClassification};
    // Each kind runs with each operation from opAny to opLowerEqual, which relies on their numbers
    // being consecutive. Each pair runs twice: with a value never set and with one set and then
    // emptied.
    for (int kind : kinds)
        for (int operation = opAny; operation <= opLowerEqual; ++operation)
            for (bool emptied : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", operation " << operation
                                                << (emptied ? ", emptied" : ", never set"));
                std::unique_ptr<Predicate> rule = Create(kind);
                // A simple property rule looks its property up by name, so it gets one here; the
                // other kinds need none.
                if (auto* simple = dynamic_cast<SimpleProperty*>(rule.get()))
                    simple->Name = L"LoadBearing";
                for (PredicateWithValue* part : ValueParts(*rule)) {
                    part->SetOperation(operation);
                    if (emptied) {
                        // A text goes in first, so that the empty value arrives as a change and
                        // not as the first assignment.
                        part->SetValue(L"x");
                        part->SetValue(L"");
                    }
                }
                std::unique_ptr<Predicate> loaded = Reloaded(*rule);
                // Both lists are filled in model order, so they can be compared directly. The
                // rules are judged by the objects they select and not by their fields.
                std::vector<std::uint64_t> before, after;
                for (std::uint64_t id : objects::g_info.ModelObjects) {
                    if (rule->Check(id))
                        before.push_back(id);
                    if (loaded->Check(id))
                        after.push_back(id);
                }
                // A mismatch does not end the test, so the remaining combinations still run, each
                // named by the trace above.
                EXPECT_EQ(after, before);
            }
}

} // namespace
