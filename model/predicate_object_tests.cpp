// The object tests of the rules: whether a model object satisfies a rule,
// read through the object-query layer, the host's material and property
// calls and the global classification iterator. Not re-entrant: the property
// and classification rules share the iterators of objects::g_info and
// classification::g_iterator.
#include "model/predicate.h"

#include <cwchar>

#include "model/classification_iterator.h"
#include "model/float_text.h"
#include "model/material_iterator.h"
#include "model/object_info.h"
#include "model/predicate_selector.h"

namespace predicate {

std::unique_ptr<classification::Iterator> ClassificationIterator;

namespace {

// Walks the object's properties with the shared iterator, filling the
// current property of objects::g_info, until `accept` takes one.
template <class Accept>
bool AnyProperty(std::uint64_t id, Accept accept)
{
    // The walk and the current property are shared state, so `accept` must not start another
    // property walk. The reference it receives is refilled on the next turn; after a hit it still
    // describes the accepted property.
    objects::Info& info = objects::g_info;
    property::FastIterator& walk = info.Iterator;
    for (walk.Load(id); !walk.Done(); walk.Next()) {
        const viewer::PropertySetData& record = walk.Current();
        objects::Property& current = info.CurrentProperty;
        current.SetName = walk.SetName;
        current.PropertyName = objects::TextOrEmpty(record.name);
        current.Unit = record.unit;
        current.Value.Assign(record.valueKind, record.number, record.text);
        if (accept(current))
            return true;
    }
    return false;
}

} // namespace

bool PredicateWithValue::CompareValue(const objects::Value& value) const
{
    // The cases are tried in a fixed order: Any, no comparable value, number, yes/no, text. Any
    // comes first and so passes even for a value of kind -1.
    if (Operation == opAny)
        return true;
    // Such a value fails the remaining operations, NotEqual and NotMatch included.
    if (value.Kind == -1)
        return false;
    bool numeric = value.Kind == 1 || value.Kind == 2 || value.Kind == 3;
    // The mask operations work on text, so they skip the numeric comparison even when the rule's
    // value is a number.
    if (Operation != opMatch && Operation != opNotMatch && Number != NoValue) {
        if (value.Kind == 0) {
            double number = NumberOf(objects::TextOrEmpty(value.Text));
            // A text is evaluated like the rule's value: "50+50" equals a rule value of 100. A
            // text that is no expression is compared as text, where the ordering operations fail.
            return number != NoValue ? CompareNumber(number) : CompareText(objects::TextOrEmpty(value.Text));
        }
        return numeric && CompareNumber(value.Number);
    }
    // Reached with a rule value such as "yes" that has no number; a rule value of "1" under Equal
    // has already been compared as a number above.
    if (BoolForm != 2 && value.Kind == 3)
        return CompareBool(value.Number != 0.0);
    if (value.Kind == 0)
        return CompareText(objects::TextOrEmpty(value.Text));
    // The number's own text, without the six-decimal rounding of its value text.
    return numeric && CompareText(objects::FloatText(value.Number));
}

bool Entity::Test(std::uint64_t id) const
{
    return CompareText(objects::g_info.EntityText(id));
}

bool Name::Test(std::uint64_t id) const
{
    return CompareText(objects::g_info.NameText(id));
}

bool Description::Test(std::uint64_t id) const
{
    return CompareText(objects::g_info.DescriptionText(id));
}

bool Material::Test(std::uint64_t id) const
{
    // The iterator is local, so this test leaves the shared property walk alone. One passing
    // material is enough: NotEqual accepts an object as soon as one of its materials differs, and
    // an object without materials fails even with Any.
    material::Iterator materials(objects::g_info.PluginId);
    materials.Load(id);
    for (const viewer::Material3& record : materials.Records) {
        if (CompareText(objects::TextOrEmpty(record.name)))
            return true;
    }
    return false;
}

bool SimpleProperty::Test(std::uint64_t id) const
{
    // The name and the value must fit the same property. An object that lacks the property fails
    // whatever the operation, NotEqual and Any included.
    return AnyProperty(id, [this](const objects::Property& property) {
        return wcscasecmp(property.PropertyName, Name.c_str()) == 0 && CompareValue(property.Value);
    });
}

bool Property::Test(std::uint64_t id) const
{
    // Member activity cannot change during the walk, so it is read once, before the properties are
    // visited.
    bool byName = PropertyName.IsActive(false);
    bool byValue = PropertyValue.IsActive(false);
    bool bySet = PropertySet.IsActive(false);
    // Without an active member the lambda below would accept the first property it sees; the rule
    // accepts nothing instead.
    if (!byName && !byValue && !bySet)
        return false;
    // The active members must hold for one and the same property; a name found in one property and
    // a value found in another do not add up.
    return AnyProperty(id, [&](const objects::Property& property) {
        return (!byName || PropertyName.CompareText(property.PropertyName))
            && (!byValue || PropertyValue.CompareValue(property.Value))
            && (!bySet || PropertySet.CompareText(property.SetName));
    });
}

bool Classification::Test(std::uint64_t id) const
{
    // Created on first use and kept for later objects, so a test begins a new walk on it rather
    // than building a new iterator.
    if (!ClassificationIterator)
        ClassificationIterator = std::make_unique<classification::Iterator>(objects::g_info.PluginId);
    classification::Iterator& walk = *ClassificationIterator;
    for (walk.Begin(id); !walk.Done(); walk.Next()) {
        const viewer::ClassificationReference* reference = walk.Reference();
        if (!reference)
            continue;
        bool byName = ClassificationName.IsActive(false);
        bool byReference = ClassificationReference.IsActive(false);
        if (!byName && !byReference)
            continue;
        const viewer::Classification* system = walk.CurrentClassification();
        // A reference without a system is compared as an empty text, so a NotEqual name rule can
        // still accept it.
        if (byName && !ClassificationName.CompareText(system ? classification::ClassificationText(*system) : std::wstring()))
            continue;
        if (byReference && !ClassificationReference.CompareText(classification::ReferenceText(*reference)))
            continue;
        return true;
    }
    return false;
}

bool List::Test(std::uint64_t id) const
{
    return Ids.count(id) != 0;
}

bool Bool::TestAll(std::uint64_t id) const
{
    // Stops at the first active child that fails. Children are asked through Check, so their own
    // negation counts, while inactive ones have no say.
    for (const auto& child : Children) {
        if (child->IsActive(false) && !child->Check(id))
            return false;
    }
    return true;
}

bool Bool::TestAny(std::uint64_t id) const
{
    for (const auto& child : Children) {
        if (child->IsActive(false) && child->Check(id))
            return true;
    }
    return false;
}

bool Bool::Test(std::uint64_t id) const
{
    return IsAnd ? TestAll(id) : TestAny(id);
}

bool Selector::Test(std::uint64_t id) const
{
    // Exclude is asked only for objects that Include accepts, and it wins over Include. Check
    // applies the negation of either group. Mode and List play no part in this test.
    return Include.Check(id) && !Exclude.Check(id);
}

} // namespace predicate
