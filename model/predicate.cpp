/*
 * Decides whether a rule accepts an object and whether the rule takes part at all, and creates
 * rules by kind. Acceptance runs through Check, which applies the negation to the result of the
 * overridable Test. Activity is separate from acceptance: a composite asks its children
 * recursively and counts as active only if one of them is.
 */
#include "model/predicate.h"

#include "model/predicate_selector.h"

namespace predicate {

namespace {

// The composite rule of activity: the rule's own flag, and an active child.
template <typename Children, typename Deref>
bool ActiveOver(const Predicate& rule, bool ownOnly, const Children& children, Deref child)
{
    // With ownOnly the children are not consulted: a property rule with its flag set but three
    // inactive members answers true here and false otherwise. A composite without children is
    // likewise inactive in the full test.
    if (ownOnly)
        return rule.Active;
    if (rule.Kind() == pkBase || !rule.Active)
        return false;
    for (const auto& entry : children) {
        if (child(entry).IsActive(false))
            return true;
    }
    return false;
}

const Predicate& Itself(const Predicate* rule) { return *rule; }

}  // namespace

std::wstring Predicate::ElementName() const
{
    return KindName(Kind());
}

bool Predicate::IsActive(bool ownOnly) const
{
    return (ownOnly || Kind() != pkBase) && Active;
}

// The base rule accepts every object, so setting its negation makes Check reject every object.
bool Predicate::Test(std::uint64_t) const
{
    return true;
}

bool Predicate::Check(std::uint64_t id) const
{
    bool result = Test(id);
    return Negation ? !result : result;
}

bool Multi::IsActive(bool ownOnly) const
{
    // Each entry is dereferenced without a test, so Children must not hold a null pointer.
    return ActiveOver(*this, ownOnly, Children,
                      [](const std::unique_ptr<Predicate>& child) -> const Predicate& { return *child; });
}

bool Property::IsActive(bool ownOnly) const
{
    const Predicate* members[] = {&PropertyName, &PropertyValue, &PropertySet};
    return ActiveOver(*this, ownOnly, members, Itself);
}

bool Classification::IsActive(bool ownOnly) const
{
    const Predicate* members[] = {&ClassificationName, &ClassificationReference};
    return ActiveOver(*this, ownOnly, members, Itself);
}

Include::Include() : Bool(false)
{
    auto entity = std::make_unique<Entity>();
    // Compiled for the empty value, so that the new rule accepts every object.
    entity->SetOperation(opAny);
    Children.push_back(std::move(entity));
}

// Gives a fresh selector with default state; nothing is copied from this one.
std::unique_ptr<library::Object> Selector::NewInstance() const
{
    return std::make_unique<Selector>();
}

// The caller owns the new rule and must be ready for null, the answer to an unknown kind. The
// kinds pkAnd and pkOr share the class Bool and differ only in its constructor argument.
std::unique_ptr<Predicate> Create(int kind)
{
    switch (kind) {
    case pkBase: return std::make_unique<Predicate>();
    case pkEntity: return std::make_unique<Entity>();
    case pkSimpleProperty: return std::make_unique<SimpleProperty>();
    case pkProperty: return std::make_unique<Property>();
    case pkName: return std::make_unique<Name>();
    case pkDescription: return std::make_unique<Description>();
    case pkPropertyName: return std::make_unique<PropertyName>();
    case pkPropertyValue: return std::make_unique<PropertyValue>();
    case pkPropertySet: return std::make_unique<PropertySet>();
    case pkMaterial: return std::make_unique<Material>();
    case pkSelector: return std::make_unique<Selector>();
    case pkInclude: return std::make_unique<Include>();
    case pkExclude: return std::make_unique<Exclude>();
    case pkAnd: return std::make_unique<Bool>(true);
    case pkOr: return std::make_unique<Bool>(false);
    case pkList: return std::make_unique<List>();
    case pkClassification: return std::make_unique<Classification>();
    case pkClassificationName: return std::make_unique<ClassificationName>();
    case pkClassificationReference: return std::make_unique<ClassificationReference>();
    default: return nullptr;
    }
}

}  // namespace predicate
