/*
 * Checks the rule classes of the predicate model: what Create builds for each kind, which defaults
 * a rule starts with, when it counts as active, how negation turns its answer and how names are
 * translated to codes and back. Describe reduces a new rule to one line, so the factory test can
 * hold all kinds against a table. Composite rules own their children, and a rule that counts its
 * deletions makes that ownership visible. Each test builds its own rules, so the order of the
 * tests doesn't matter.
 */
#include "model/predicate.h"
#include "model/predicate_selector.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace predicate;

// Cuts each wide character down to one char, which is enough for the plain ASCII names compared
// here.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One line per kind: what the factory makes and how it starts.
std::string Describe(const Predicate& rule)
{
    std::ostringstream out;
    out << rule.Kind() << " '" << Narrow(rule.ElementName()) << "'";
    // The cast gives null for a rule that holds no value, so this part appears only where it
    // applies; the Multi cast below works the same way.
    if (auto* value = dynamic_cast<const PredicateWithValue*>(&rule)) {
        out << " " << Narrow(OperationName(value->Operation)) << (value->IsTextual() ? " text" : " typed");
        // Every value rule starts with the forms of the empty value.
        if (value->BoolForm != 2 || value->Number != 0 || !value->Matcher || !value->Matches(L"any") ||
            !value->Value.empty())
            out << " value-not-fresh";
    }
    if (auto* multi = dynamic_cast<const Multi*>(&rule))
        out << " children=" << multi->Children.size();
    // The suffix appears only when a flag differs from its default, so a changed default shows up
    // as a mismatch with the table.
    if (rule.Negation || !rule.Active || rule.Color.Color != NoColor || !rule.Color.WithChildren)
        out << " flags-not-fresh";
    return out.str();
}

TEST(Predicate, FactoryMakesEveryKindWithItsDefaults)
{
    // The position in the table is the kind code, so a new kind has to be added at its own index
    // and the loop limit raised with it.
    const char* expected[] = {
        "0 ''",
        "1 'Entity' Equal text",
        "2 'SimpleProperty' Equal typed",
        "3 'Property'",
        "4 'Name' Match text",
        "5 'Description' Match text",
        "6 'Name' Equal text",
        "7 'Value' Any typed",
        "8 'Set' Any text",
        "9 'Material' Equal text",
        "10 'Selector'",
        "11 'Include' children=1",
        "12 'Exclude' children=0",
        "13 'Bool' children=0",
        "14 'Bool' children=0",
        "15 'List'",
        "16 'Classification'",
        "17 'ClassificationName' Equal text",
        "18 'ClassificationReference' Match text",
    };
    for (int kind = 0; kind <= 18; ++kind) {
        auto rule = Create(kind);
        // An assertion that ends the test, because the next line dereferences the rule.
        ASSERT_NE(rule, nullptr) << kind;
        EXPECT_EQ(Describe(*rule), expected[kind]);
    }
    // Codes on either side of 0 to 18 give null instead of a rule, so callers with a kind from
    // elsewhere have to check the result.
    EXPECT_EQ(Create(19), nullptr);
    EXPECT_EQ(Create(-1), nullptr);
}

TEST(Predicate, MembersOfCompositeRulesStartWithTheirOperations)
{
    // The three parts are members, not rules made by Create, so their operations are checked on
    // their own.
    Property property;
    EXPECT_EQ(property.PropertyName.Operation, opEqual);
    EXPECT_EQ(property.PropertyValue.Operation, opAny);
    EXPECT_EQ(property.PropertySet.Operation, opAny);
    EXPECT_FALSE(property.PropertyValue.IsTextual());

    Classification classification;
    EXPECT_EQ(classification.ClassificationName.Operation, opEqual);
    EXPECT_EQ(classification.ClassificationReference.Operation, opMatch);

    SimpleProperty simple;
    EXPECT_TRUE(simple.Name.empty());
}

TEST(Predicate, NewSelectorAndIncludeRule)
{
    Selector selector;
    EXPECT_EQ(selector.Mode, smAll);
    EXPECT_TRUE(selector.Exclude.Children.empty());
    EXPECT_FALSE(selector.Exclude.IsAnd);
    EXPECT_TRUE(selector.List.Ids.empty());
    EXPECT_TRUE(selector.Name.empty());
    EXPECT_EQ(selector.Tag, 0);
    // The creation time changes with every run, so only a lower bound on the year can be tested.
    EXPECT_GE(selector.Created.wYear, 2024);

    // The include rule holds one entity rule with Any, with the forms of the
    // empty value.
    ASSERT_EQ(selector.Include.Children.size(), 1u);
    EXPECT_FALSE(selector.Include.IsAnd);
    auto* entity = dynamic_cast<Entity*>(selector.Include.Children[0].get());
    ASSERT_NE(entity, nullptr);
    // An Entity from the factory starts with Equal; the one inside a new selector is set to Any
    // and so matches every text.
    EXPECT_EQ(entity->Operation, opAny);
    ASSERT_NE(entity->Matcher, nullptr);
    EXPECT_TRUE(entity->Matches(L"anything"));
    EXPECT_EQ(entity->BoolForm, 2);
    EXPECT_EQ(entity->Number, 0);

    // Through either base, the selector names itself.
    const library::Object& object = selector;
    EXPECT_EQ(object.ElementName(), L"Selector");
    // Called through the base class, NewInstance still has to make a Selector, and one with a Guid
    // of its own rather than a copy of this one's.
    auto fresh = object.NewInstance();
    ASSERT_NE(dynamic_cast<Selector*>(fresh.get()), nullptr);
    EXPECT_FALSE(fresh->Guid == selector.Guid);
}

TEST(Predicate, KindFollowsTheConjunctionFlagOnlyForPlainBool)
{
    // A plain Bool derives its kind from IsAnd on each call, so flipping the flag turns the rule
    // from pkAnd into pkOr. Include and Exclude keep their kinds whatever the flag says.
    Bool rule(true);
    EXPECT_EQ(rule.Kind(), pkAnd);
    rule.IsAnd = false;
    EXPECT_EQ(rule.Kind(), pkOr);
    Include include;
    include.IsAnd = true;
    EXPECT_EQ(include.Kind(), pkInclude);
    Exclude exclude;
    exclude.IsAnd = true;
    EXPECT_EQ(exclude.Kind(), pkExclude);
}

TEST(Predicate, IsActive)
{
    // A plain kind-0 rule is active only when asked for its own flag.
    Predicate plain;
    EXPECT_TRUE(plain.IsActive(true));
    EXPECT_FALSE(plain.IsActive(false));

    Entity entity;
    // With false, IsActive asks whether the rule has any effect; with true it reads the rule's own
    // flag alone. For a simple rule such as this one both give the same answer.
    EXPECT_TRUE(entity.IsActive(false));
    entity.Active = false;
    EXPECT_FALSE(entity.IsActive(false));
    EXPECT_FALSE(entity.IsActive(true));

    // A composite rule needs its own flag and an active child.
    Bool rule(true);
    EXPECT_TRUE(rule.IsActive(true));
    EXPECT_FALSE(rule.IsActive(false));  // no children
    rule.Children.push_back(Create(pkName));
    rule.Children.back()->Active = false;
    EXPECT_FALSE(rule.IsActive(false));  // only inactive children
    rule.Children.push_back(Create(pkBase));
    EXPECT_FALSE(rule.IsActive(false));  // a kind-0 child never counts
    // One active child of a real kind is enough, even next to an inactive one and a kind-0 one.
    rule.Children.push_back(Create(pkList));
    EXPECT_TRUE(rule.IsActive(false));
    rule.Active = false;
    EXPECT_FALSE(rule.IsActive(false));
    EXPECT_FALSE(rule.IsActive(true));

    // Property and classification rules ask their members.
    Property property;
    EXPECT_TRUE(property.IsActive(false));
    // The property's own flag stays on, so the false below comes from its members, while
    // IsActive(true) still sees the flag.
    property.PropertyName.Active = property.PropertyValue.Active = property.PropertySet.Active = false;
    EXPECT_FALSE(property.IsActive(false));
    EXPECT_TRUE(property.IsActive(true));
    // A single active member brings the whole rule back.
    property.PropertySet.Active = true;
    EXPECT_TRUE(property.IsActive(false));

    Classification classification;
    classification.ClassificationName.Active = false;
    EXPECT_TRUE(classification.IsActive(false));
    classification.ClassificationReference.Active = false;
    EXPECT_FALSE(classification.IsActive(false));

    Multi multi;  // kind 0
    multi.Children.push_back(Create(pkList));
    // The child is active, but a rule of kind 0 answers false before its children can count.
    EXPECT_FALSE(multi.IsActive(false));
}

TEST(Predicate, CheckAppliesTheNegation)
{
    // Gives Test a fixed answer so that the effect of Check can be seen alone: the result is the
    // answer, reversed when Negation is set.
    struct Fixed : Predicate {
        bool answer = true;
        bool Test(std::uint64_t) const override { return answer; }
    } rule;
    EXPECT_TRUE(rule.Check(1));
    rule.Negation = true;
    EXPECT_FALSE(rule.Check(1));
    rule.answer = false;
    EXPECT_TRUE(rule.Check(1));

    Predicate plain;  // accepts every object
    EXPECT_TRUE(plain.Check(0));
    plain.Negation = true;
    EXPECT_FALSE(plain.Check(0));
}

// A rule that counts its deletions.
struct Counted : Predicate {
    explicit Counted(int& deleted) : deleted(deleted) {}
    ~Counted() override { ++deleted; }
    // Held by reference because the count is read after the rule is gone; the integer must
    // therefore outlive every rule that refers to it.
    int& deleted;
};

TEST(Predicate, MultiClearDeletesChildren)
{
    int deleted = 0;
    {
        Include include;
        // A new Include already holds one entity rule, which is removed so that only counted rules
        // and their parent remain.
        include.Clear();
        include.Children.push_back(std::make_unique<Counted>(deleted));
        auto nested = Create(pkAnd);
        // The cast is valid because Create(pkAnd) returns a Bool, which is a Multi.
        static_cast<Multi&>(*nested).Children.push_back(std::make_unique<Counted>(deleted));
        include.Children.push_back(std::move(nested));
        include.Clear();
        EXPECT_TRUE(include.Children.empty());
        EXPECT_EQ(deleted, 2) << "the children and, through the composite child, its own child";

        // Added after Clear, so that leaving the block has one more child to delete and the count
        // goes from 2 to 3.
        include.Children.push_back(std::make_unique<Counted>(deleted));
    }
    EXPECT_EQ(deleted, 3) << "the destructor deletes the children as well";
}

// Names and codes don't always form pairs. Bool stands for both 13 and 14 and reads back as 14, so
// the name alone can't tell the two apart.
TEST(PredicateNames, Tables)
{
    EXPECT_EQ(KindName(0), L"");
    EXPECT_EQ(KindName(19), L"");
    EXPECT_EQ(KindName(-1), L"");
    EXPECT_EQ(KindName(13), L"Bool");
    EXPECT_EQ(KindName(14), L"Bool");
    EXPECT_EQ(KindName(7), L"Value");

    // Every kind with a name of its own reads back; the members do not.
    for (int kind : {1, 2, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 17, 18})
        EXPECT_EQ(KindFromName(KindName(kind)), kind) << kind;
    // Zero is the answer for a name that isn't accepted. Value and Set do name kinds 7 and 8, but
    // as parts of a property rule they aren't read back as kinds, and a different case fails too.
    EXPECT_EQ(KindFromName(L"Value"), 0);
    EXPECT_EQ(KindFromName(L"Set"), 0);
    EXPECT_EQ(KindFromName(L"Color"), 0);
    EXPECT_EQ(KindFromName(L"name"), 0);
    EXPECT_EQ(KindFromName(L""), 0);

    // The position is the operation code, so the order of this table must follow the constants.
    const wchar_t* operations[] = {L"Any", L"Equal", L"NotEqual", L"Match", L"NotMatch",
                                   L"Greater", L"GreaterEqual", L"Lower", L"LowerEqual"};
    for (int code = 0; code < 9; ++code) {
        EXPECT_EQ(OperationName(code), operations[code]);
        EXPECT_EQ(OperationFromName(operations[code]), code);
    }
    EXPECT_EQ(OperationName(9), L"");
    // Unknown names don't raise an error but fall back to a default: opAny here, smAll for modes
    // and gtContinuous for gradient types.
    EXPECT_EQ(OperationFromName(L"equal"), opAny);

    EXPECT_EQ(ModeName(3), L"Visible");
    EXPECT_EQ(ModeName(4), L"");
    EXPECT_EQ(ModeFromName(L"Selected"), smSelected);
    EXPECT_EQ(ModeFromName(L"Custom"), smAll);
    EXPECT_EQ(ModeFromName(L""), smAll);

    EXPECT_EQ(GradientTypeName(1), L"Discreet");
    EXPECT_EQ(GradientTypeName(3), L"");
    EXPECT_EQ(GradientTypeFromName(L"List"), gtList);
    EXPECT_EQ(GradientTypeFromName(L"Discrete"), gtContinuous);

    EXPECT_STREQ(AndText, L"And");
    EXPECT_STREQ(OrText, L"Or");
    EXPECT_STREQ(TypeText, L"Type");
    // The largest finite double marks a point without a value, which leaves zero free as a real
    // one.
    EXPECT_EQ(NoValue, 1.7976931348623157e308);
}

TEST(PredicateColors, ContentOfColorsAndPoints)
{
    predicate::Color color;
    EXPECT_EQ(color.ElementName(), L"Color");
    EXPECT_FALSE(color.HasContent());
    // Content means a difference from the defaults. WithChildren starts as true, so switching it
    // off counts even while no colour is set.
    color.WithChildren = false;
    EXPECT_TRUE(color.HasContent());
    color.WithChildren = true;
    color.Color = 0x00FF0000;
    EXPECT_TRUE(color.HasContent());

    Point point;
    EXPECT_EQ(point.ElementName(), L"Point");
    EXPECT_FALSE(point.HasContent());
    point.Text = L"x";
    EXPECT_TRUE(point.HasContent());
    Point valued;
    // Zero is a value like any other and gives the point content.
    valued.Value = 0;
    EXPECT_TRUE(valued.HasContent());
}

}  // namespace
