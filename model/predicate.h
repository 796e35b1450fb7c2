// The rule model: trees of predicates that decide which model objects a
// report selects and which colour an object gets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/mask_regex.h"
#include "model/predicate_color.h"
#include "model/predicate_names.h"
#include "model/xml_interface.h"

namespace classification {
class Iterator;
}

namespace objects {
struct Value;
}

namespace predicate {

// The classification iterator shared by all classification tests, created
// by the first of them and dropped when the plugin's caches are reset.
extern std::unique_ptr<classification::Iterator> ClassificationIterator;

// The base of every rule: negation, activity and the colour it gives.
class Predicate : public xml::Interface {
public:
    Predicate() = default;
    Predicate(const Predicate&) = delete;
    Predicate& operator=(const Predicate&) = delete;

    // The common part: negation, activity and colour.
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    // The element name of the rule's kind.
    std::wstring ElementName() const override;
    bool HasContent() const override { return true; }

    // The kind code of the class.
    virtual int Kind() const { return pkBase; }
    // Whether the rule takes part: its own flag, and for composite rules an
    // active child. A plain kind-0 rule is never active as a child.
    virtual bool IsActive(bool ownOnly) const;
    // Whether the model object satisfies the rule, without regard to Negation.
    virtual bool Test(std::uint64_t id) const;

    // The object test with the negation applied; every caller tests through it.
    bool Check(std::uint64_t id) const;

    bool Negation = false;
    predicate::Color Color;
    bool Active = true;
};

// The base of every rule that compares one attribute of an object with a value.
class PredicateWithValue : public Predicate {
public:
    // The empty value with its forms: a rule means the same whether its
    // value was never set, set back to empty or loaded empty.
    PredicateWithValue();

    // The operation and the value, after the common part.
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;

    // Whether the value is compared with object data as text only.
    virtual bool IsTextual() const { return true; }

    // Sets the value and its number, yes/no form and matcher; nothing when unchanged.
    void SetValue(const std::wstring& value);
    // Sets the operation; a change rebuilds the matcher.
    void SetOperation(int operation);
    // Compiles the value as a search mask ("wall" searches as "*wall*").
    void CompileMatcher();

    // Whether the matcher finds a match anywhere in the text; false without one.
    bool Matches(const std::wstring& text) const;
    // The operation applied to an object's text (ordering operations fail).
    bool CompareText(const std::wstring& text) const;
    // The operation applied to an object's number against Number.
    bool CompareNumber(double x) const;
    // The operation applied to an object's yes/no value against BoolForm.
    bool CompareBool(bool b) const;
    // The operation applied to a typed property value: as a number when the
    // rule's value is one (a text value evaluated as an expression), else as
    // a yes/no or as text.
    bool CompareValue(const objects::Value& value) const;

    std::unique_ptr<MaskRegex> Matcher;
    int Operation = opAny;
    std::wstring Value;
    // Value as an arithmetic expression, or NoValue.
    double Number = NoValue;
    // 1 when Value reads as true, 0 as false, 2 when it is no yes/no word.
    int BoolForm = 2;

private:
    // Number, BoolForm and Matcher from Value.
    void TakeForms();
};

// A value rule of a fixed kind with its default operation.
template <int KindCode, int DefaultOperation>
class ValuePredicate : public PredicateWithValue {
public:
    ValuePredicate() { Operation = DefaultOperation; }
    int Kind() const override { return KindCode; }
};

// The object's IFC entity text.
class Entity : public ValuePredicate<pkEntity, opEqual> {
public:
    bool Test(std::uint64_t id) const override;
};

// The object's name.
class Name : public ValuePredicate<pkName, opMatch> {
public:
    bool Test(std::uint64_t id) const override;
};

// The object's description.
class Description : public ValuePredicate<pkDescription, opMatch> {
public:
    bool Test(std::uint64_t id) const override;
};

// The names of the object's materials.
class Material : public ValuePredicate<pkMaterial, opEqual> {
public:
    bool Test(std::uint64_t id) const override;
};

// Members of a property rule, tested through it.
class PropertyName : public ValuePredicate<pkPropertyName, opEqual> {};
class PropertyValue : public ValuePredicate<pkPropertyValue, opAny> {
public:
    bool IsTextual() const override { return false; }
};
class PropertySet : public ValuePredicate<pkPropertySet, opAny> {};

// Members of a classification rule, tested through it.
class ClassificationName : public ValuePredicate<pkClassificationName, opEqual> {};
class ClassificationReference : public ValuePredicate<pkClassificationReference, opMatch> {};

// The typed value of the object's property of a given name.
class SimpleProperty : public ValuePredicate<pkSimpleProperty, opEqual> {
public:
    bool IsTextual() const override { return false; }
    bool Test(std::uint64_t id) const override;
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;

    std::wstring Name;
};

// A property of the object whose name, value and set pass the active members.
class Property : public Predicate {
public:
    int Kind() const override { return pkProperty; }
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    bool IsActive(bool ownOnly) const override;
    bool Test(std::uint64_t id) const override;

    predicate::PropertyName PropertyName;
    predicate::PropertyValue PropertyValue;
    predicate::PropertySet PropertySet;
};

// A classification reference of the object whose system and reference pass
// the active members.
class Classification : public Predicate {
public:
    int Kind() const override { return pkClassification; }
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    bool IsActive(bool ownOnly) const override;
    bool Test(std::uint64_t id) const override;

    predicate::ClassificationName ClassificationName;
    predicate::ClassificationReference ClassificationReference;
};

// A rule with owned children.
class Multi : public Predicate {
public:
    bool IsActive(bool ownOnly) const override;
    // Deletes every child.
    void Clear() { Children.clear(); }

    std::vector<std::unique_ptr<Predicate>> Children;
};

// The conjunction (IsAnd) or disjunction of the active children.
class Bool : public Multi {
public:
    explicit Bool(bool isAnd = true) : IsAnd(isAnd) {}
    int Kind() const override { return IsAnd ? pkAnd : pkOr; }
    // The children replace the current ones, their element names giving
    // their kinds; then "Type": "And" or "Or".
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    bool Test(std::uint64_t id) const override;
    // Whether every active child passes; true without active children.
    bool TestAll(std::uint64_t id) const;
    // Whether some active child passes; false without active children.
    bool TestAny(std::uint64_t id) const;

    bool IsAnd;
};

// The rules a selector takes objects by: at first one entity rule that accepts all.
class Include : public Bool {
public:
    Include();
    int Kind() const override { return pkInclude; }
};

// The rules a selector leaves objects out by: at first none.
class Exclude : public Bool {
public:
    Exclude() : Bool(false) {}
    int Kind() const override { return pkExclude; }
};

// Membership in a set of object ids.
class List : public Predicate {
public:
    int Kind() const override { return pkList; }
    // One "Id" child per id.
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    bool Test(std::uint64_t id) const override;

    std::unordered_set<std::uint64_t> Ids;
};

// The number a value text stands for, or NoValue when it is no arithmetic expression.
double NumberOf(const std::wstring& text);
// A non-empty text without "*" gets one before and after it.
std::wstring WrapInStars(const std::wstring& text);

// A new rule of a kind with its defaults, or none for an unknown kind.
std::unique_ptr<Predicate> Create(int kind);

}  // namespace predicate
