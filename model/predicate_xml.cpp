// The XML forms of the rules. Every load reads the whole element into a
// staging record first and changes the rule only when nothing failed, so a
// file with a bad value leaves the rule as it was.
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/predicate.h"
#include "model/predicate_selector.h"
#include "model/xml_helpers.h"

namespace predicate {

namespace {

// Composite rules deeper than this are refused: each level costs stack in
// reading, testing and deleting the tree.
constexpr int MaxNesting = 256;
// Counted per thread, so loads on different threads do not use up each other's levels.
thread_local int nesting = 0;

// Holds one nesting level for the lifetime of a ReadChildren call. The destructor also runs when a
// nested load throws, so a failed load gives its levels back.
class NestingGuard {
public:
    NestingGuard()
    {
        // The test comes before the increment because a constructor that throws runs no
        // destructor; the count would otherwise stay one too high. 256 nested groups are read and
        // the 257th is refused.
        if (nesting >= MaxNesting)
            throw EXMLDocError("The rules are nested deeper than " + std::to_string(MaxNesting) + " levels");
        ++nesting;
    }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// The staging copy of what all rules share. The other staging records embed it, so each kind of
// rule follows the same read-then-apply order.
struct CommonPart {
    bool Negation;
    bool Active;
    predicate::Color Color;
};

CommonPart ReadCommon(const Predicate& rule, const IXMLNode& node)
{
    // Starts from the rule's present state, so an attribute missing from the element keeps its
    // current value instead of going back to a default.
    CommonPart part{rule.Negation, rule.Active, rule.Color};
    if (node.HasAttribute(L"Negation"))
        part.Negation = xml::ReadBool(node, L"Negation");
    if (node.HasAttribute(L"Active"))
        part.Active = xml::ReadBool(node, L"Active");
    xml::ReadChild(part.Color, node);
    return part;
}

void Apply(Predicate& rule, CommonPart&& part)
{
    // By now all reading for the element is done; the Apply overloads just move the staged data
    // into the rule.
    rule.Negation = part.Negation;
    rule.Active = part.Active;
    rule.Color = part.Color;
}

void SaveCommon(const Predicate& rule, IXMLNode& node)
{
    // Only values that differ from the defaults are written. Since loading keeps what the element
    // does not mention, an element without "Negation" does not clear the flag of a rule that
    // already has it set.
    if (rule.Negation)
        node.SetAttribute(L"Negation", OleVariant(true));
    if (!rule.Active)
        node.SetAttribute(L"Active", OleVariant(false));
    xml::WriteChild(rule.Color, node);
}

struct ValuePart {
    CommonPart Common;
    int Operation;
    // Empty when the element gives no value, which is different from an empty text: the first
    // keeps the rule's value, the second replaces it.
    std::optional<std::wstring> Value;
};

ValuePart ReadValue(const PredicateWithValue& rule, const IXMLNode& node)
{
    ValuePart part{ReadCommon(rule, node), rule.Operation, std::nullopt};
    // An operation name that is not in the table reads as Any, so such a rule accepts instead of
    // failing the load.
    if (node.HasAttribute(L"Operation"))
        part.Operation = OperationFromName(xml::ReadText(node, L"Operation"));
    // Two forms are accepted: an element that holds just a text is the value itself, otherwise the
    // value comes from a "Value" child. SaveValue writes the second form.
    if (node.IsTextElement())
        part.Value = node.Text();
    else if (IXMLNode value = node.ChildNodes().FindNode(L"Value"))
        part.Value = value.Text();
    return part;
}

// The operation is set as it stands; only a changed value rebuilds the matcher.
void Apply(PredicateWithValue& rule, ValuePart&& part)
{
    Apply(rule, std::move(part.Common));
    rule.Operation = part.Operation;
    // Goes through SetValue rather than the field, so that Number, BoolForm and Matcher follow the
    // new text.
    if (part.Value)
        rule.SetValue(*part.Value);
}

void SaveValue(const PredicateWithValue& rule, IXMLNode& node)
{
    SaveCommon(rule, node);
    node.SetAttribute(L"Operation", OleVariant(OperationName(rule.Operation)));
    node.AddChild(L"Value", -1).SetText(rule.Value);
}

// Owns the newly read children until Apply. If a later child throws, the ones read so far are
// freed with the record and the rule still has its old children.
struct BoolPart {
    CommonPart Common;
    std::vector<std::unique_ptr<Predicate>> Children;
    bool IsAnd;
};

// The children are made anew from the element names; elements of no rule
// kind ("Color", member names, unknown names) and other nodes are skipped.
std::vector<std::unique_ptr<Predicate>> ReadChildren(const IXMLNode& node)
{
    // Taken before any child is read, because a child group comes back here through Load and
    // ReadGroup.
    NestingGuard guard;
    std::vector<std::unique_ptr<Predicate>> children;
    IXMLNodeList nodes = node.ChildNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        IXMLNode child = nodes.Nodes(i);
        int kind = KindFromName(child.NodeName());
        if (kind == pkBase)
            continue;
        std::unique_ptr<Predicate> rule = Create(kind);
        // A virtual call, so a nested group reads its whole subtree here. An exception from any
        // depth passes up through all the levels, and none of the enclosing rules is changed.
        rule->Load(child);
        children.push_back(std::move(rule));
    }
    return children;
}

void SaveChildren(const Multi& rule, IXMLNode& node)
{
    // Written in vector order, which ReadChildren restores because it appends in document order.
    for (const auto& child : rule.Children)
        xml::WriteChild(*child, node);
}

BoolPart ReadGroup(const Bool& rule, const IXMLNode& node)
{
    BoolPart part{ReadCommon(rule, node), ReadChildren(node), rule.IsAnd};
    // Exactly "And" gives a conjunction and any other text a disjunction; without the attribute
    // the rule keeps its present type.
    if (node.HasAttribute(TypeText))
        part.IsAnd = xml::ReadText(node, TypeText) == AndText;
    return part;
}

void Apply(Bool& rule, BoolPart&& part)
{
    Apply(rule, std::move(part.Common));
    // The move deletes the previous children, so pointers to them must not be kept across a load.
    rule.Children = std::move(part.Children);
    rule.IsAnd = part.IsAnd;
}

struct ListPart {
    CommonPart Common;
    std::unordered_set<std::uint64_t> Ids;
};

// An id that is no number reads as 0; an "Id" that holds more than a text
// is skipped.
ListPart ReadList(const List& rule, const IXMLNode& node)
{
    // The ids start from an empty set, not from the rule's present ones: a load replaces the list,
    // while the common part keeps what the element leaves out.
    ListPart part{ReadCommon(rule, node), {}};
    IXMLNodeList nodes = node.ChildNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        IXMLNode child = nodes.Nodes(i);
        if (child.NodeName() != L"Id")
            continue;
        OleVariant value;
        try {
            value = child.NodeValue();
        } catch (const EXMLDocError&) {
            continue;
        }
        std::uint64_t id = 0;
        try {
            id = value.ToUInt64();
        } catch (const EConvertError&) {
        }
        // The set drops duplicates, so several unreadable ids end up as a single 0.
        part.Ids.insert(id);
    }
    return part;
}

void Apply(List& rule, ListPart&& part)
{
    Apply(rule, std::move(part.Common));
    rule.Ids = std::move(part.Ids);
}

// A member rule read from the parent's first child of its element name;
// none when there is no such child, and the member keeps its content.
template <typename Rule, typename Part>
std::optional<Part> ReadMember(const Rule& member, const IXMLNode& parent, Part (*read)(const Rule&, const IXMLNode&))
{
    // ElementName is virtual, so a member passed as its base class is still looked up under its
    // own name. The parent's Negation and Active do not reach the member, which reads its own from
    // the child element.
    if (IXMLNode child = parent.ChildNodes().FindNode(member.ElementName()))
        return read(member, child);
    return std::nullopt;
}

template <typename Rule, typename Part>
void Apply(Rule& member, std::optional<Part>&& part)
{
    // Forwards to the overload for the staged type; an absent part changes nothing.
    if (part)
        Apply(member, std::move(*part));
}

// A mode name, or the number of a mode that has none (the rules mode); any
// other text, the empty one included, is All.
int ReadMode(const std::wstring& text)
{
    int mode = ModeFromName(text);
    // Code 0 means either "All" or an unknown name, and comparing the text tells them apart.
    // "Visible" gives 3 at once; "4" gives 0, is not "All", and is then read as the number 4.
    if (mode != smAll || text == ModeName(smAll))
        return mode;
    try {
        return OleVariant(text).ToInt();
    } catch (const EConvertError&) {
        return smAll;
    }
}

std::wstring ModeText(int mode)
{
    std::wstring name = ModeName(mode);
    // The counterpart of ReadMode: 2 is written as "Selected", while 4 has no name and is written
    // as "4".
    return name.empty() ? std::to_wstring(mode) : name;
}

}  // namespace

void Predicate::Load(IXMLNode node)
{
    // The argument is read completely before Apply is entered, so an exception in ReadCommon
    // leaves the rule untouched. The other one-line loads below work the same way.
    Apply(*this, ReadCommon(*this, node));
}

void Predicate::Save(IXMLNode node) const
{
    SaveCommon(*this, node);
}

void PredicateWithValue::Load(IXMLNode node)
{
    Apply(*this, ReadValue(*this, node));
}

void PredicateWithValue::Save(IXMLNode node) const
{
    SaveValue(*this, node);
}

void SimpleProperty::Load(IXMLNode node)
{
    // The value part is only staged here. Name is assigned once its own text, the last read that
    // can fail, has been obtained, so the name and the value change together or not at all.
    ValuePart part = ReadValue(*this, node);
    if (node.HasAttribute(L"Name"))
        Name = xml::ReadText(node, L"Name");
    Apply(*this, std::move(part));
}

void SimpleProperty::Save(IXMLNode node) const
{
    SaveValue(*this, node);
    node.SetAttribute(L"Name", OleVariant(Name));
}

void Property::Load(IXMLNode node)
{
    // The rule and its three members are staged before the first Apply. Applying each one right
    // after its read would leave the rule half changed when a later member fails.
    CommonPart common = ReadCommon(*this, node);
    auto name = ReadMember<PredicateWithValue>(PropertyName, node, ReadValue);
    auto value = ReadMember<PredicateWithValue>(PropertyValue, node, ReadValue);
    auto set = ReadMember<PredicateWithValue>(PropertySet, node, ReadValue);
    Apply(*this, std::move(common));
    Apply(PropertyName, std::move(name));
    Apply(PropertyValue, std::move(value));
    Apply(PropertySet, std::move(set));
}

void Property::Save(IXMLNode node) const
{
    SaveCommon(*this, node);
    xml::WriteChild(PropertyName, node);
    xml::WriteChild(PropertyValue, node);
    xml::WriteChild(PropertySet, node);
}

void Classification::Load(IXMLNode node)
{
    // Staged like a property rule: both members are read before anything is applied.
    CommonPart common = ReadCommon(*this, node);
    auto name = ReadMember<PredicateWithValue>(ClassificationName, node, ReadValue);
    auto reference = ReadMember<PredicateWithValue>(ClassificationReference, node, ReadValue);
    Apply(*this, std::move(common));
    Apply(ClassificationName, std::move(name));
    Apply(ClassificationReference, std::move(reference));
}

void Classification::Save(IXMLNode node) const
{
    SaveCommon(*this, node);
    xml::WriteChild(ClassificationName, node);
    xml::WriteChild(ClassificationReference, node);
}

void Bool::Load(IXMLNode node)
{
    Apply(*this, ReadGroup(*this, node));
}

void Bool::Save(IXMLNode node) const
{
    SaveCommon(*this, node);
    SaveChildren(*this, node);
    // Conjunctions and disjunctions share the element name "Bool", so this attribute is what tells
    // them apart on loading.
    node.SetAttribute(TypeText, OleVariant(IsAnd ? AndText : OrText));
}

void List::Load(IXMLNode node)
{
    Apply(*this, ReadList(*this, node));
}

void List::Save(IXMLNode node) const
{
    SaveCommon(*this, node);
    xml::ChildNodes ids(node);
    // The set has no defined order, so the ids of equal lists may be written in different
    // sequences.
    for (std::uint64_t id : Ids)
        ids.Add(L"Id", id);
}

void Selector::Load(IXMLNode node)
{
    CommonPart common = ReadCommon(*this, node);
    // The selector's own attributes are staged in locals for the same reason as the parts: a bad
    // Guid or a failing rule further down must not leave a new name with old rules.
    GUID guid = node.HasAttribute(L"Guid") ? xml::ReadGuid(node, L"Guid") : Guid;
    std::wstring name = node.HasAttribute(L"Name") ? xml::ReadText(node, L"Name") : library::Object::Name;
    int mode = node.HasAttribute(L"Mode") ? ReadMode(xml::ReadText(node, L"Mode")) : Mode;
    // Include and Exclude are both read as groups; their virtual element names pick the right
    // child. A missing child leaves that group as it is, while a present one replaces the group's
    // children.
    auto include = ReadMember<Bool>(Include, node, ReadGroup);
    auto exclude = ReadMember<Bool>(Exclude, node, ReadGroup);
    // The class name is qualified because the member List hides it inside Selector.
    auto list = ReadMember<predicate::List>(List, node, ReadList);
    Apply(*this, std::move(common));
    Guid = guid;
    library::Object::Name = std::move(name);
    Mode = mode;
    Apply(Include, std::move(include));
    Apply(Exclude, std::move(exclude));
    Apply(List, std::move(list));
}

void Selector::Save(IXMLNode node) const
{
    SaveCommon(*this, node);
    node.SetAttribute(L"Guid", OleVariant(xml::GuidText(Guid)));
    node.SetAttribute(L"Name", OleVariant(library::Object::Name));
    // Written as text by ModeText so that ReadMode gets the same mode back, also for one that has
    // no name.
    node.SetAttribute(L"Mode", OleVariant(ModeText(Mode)));
    xml::WriteChild(Include, node);
    xml::WriteChild(Exclude, node);
    xml::WriteChild(List, node);
}

}  // namespace predicate
