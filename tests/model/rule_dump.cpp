/*
 * Writes a rule tree or a gradient as text that tests can compare. DumpRule starts with the fields
 * shared by all rules, adds those of the kinds it recognises by dynamic type, then calls itself
 * one level deeper for child rules. The order of these steps fixes the order of fields in the
 * output, which expected texts rely on.
 */
#include "tests/model/rule_dump.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "model/predicate_selector.h"
#include "model/xml_helpers.h"
#include "platform/win/utf8.h"

namespace testing_dump {

namespace {

// Leaves defaults out, so an active, plain rule shows little more than its kind number.
void DumpCommon(std::ostringstream& out, const predicate::Predicate& rule)
{
    out << rule.Kind();
    if (rule.Negation)
        out << " not";
    if (!rule.Active)
        out << " inactive";
    if (rule.Color.Color != predicate::NoColor)
        out << " color=" << rule.Color.Color;
    if (!rule.Color.WithChildren)
        out << " own-only";
}

void DumpValue(std::ostringstream& out, const predicate::PredicateWithValue& rule)
{
    out << " " << win::ToUtf8(predicate::OperationName(rule.Operation)) << " '" << win::ToUtf8(rule.Value) << "'";
    // An empty value still prints number=0, since its number is 0 and not NoValue; 'IfcWall'
    // prints none.
    if (rule.Number != predicate::NoValue)
        out << " number=" << rule.Number;
    out << " bool=" << rule.BoolForm << (rule.Matcher ? " matcher" : "");
}

void DumpMember(std::ostringstream& out, const char* name, const predicate::PredicateWithValue& member)
{
    out << " " << name << "{";
    DumpCommon(out, member);
    DumpValue(out, member);
    out << "}";
}

}  // namespace

// depth must not be negative, as it sizes the indent: depth 2 gives four spaces.
std::string DumpRule(const predicate::Predicate& rule, int depth)
{
    std::ostringstream out;
    out << std::string(2 * depth, ' ');
    DumpCommon(out, rule);
    if (auto* simple = dynamic_cast<const predicate::SimpleProperty*>(&rule))
        out << " name='" << win::ToUtf8(simple->Name) << "'";
    // These tests are not exclusive: a SimpleProperty passes the one above and this one.
    if (auto* value = dynamic_cast<const predicate::PredicateWithValue*>(&rule))
        DumpValue(out, *value);
    if (auto* property = dynamic_cast<const predicate::Property*>(&rule)) {
        DumpMember(out, "name", property->PropertyName);
        DumpMember(out, "value", property->PropertyValue);
        DumpMember(out, "set", property->PropertySet);
    }
    if (auto* classification = dynamic_cast<const predicate::Classification*>(&rule)) {
        DumpMember(out, "system", classification->ClassificationName);
        DumpMember(out, "reference", classification->ClassificationReference);
    }
    if (auto* list = dynamic_cast<const predicate::List*>(&rule)) {
        // Sorted in a copy, so the text does not depend on the order in which Ids yields its
        // items.
        std::vector<std::uint64_t> ids(list->Ids.begin(), list->Ids.end());
        std::sort(ids.begin(), ids.end());
        out << " ids=";
        for (std::uint64_t id : ids)
            out << id << (id == ids.back() ? "" : ",");
    }
    if (auto* selector = dynamic_cast<const predicate::Selector*>(&rule)) {
        out << " mode=" << selector->Mode << " name='" << win::ToUtf8(selector->library::Object::Name) << "' "
            << win::ToUtf8(xml::GuidText(selector->Guid)) << "\n";
        out << DumpRule(selector->Include, depth + 1);
        out << DumpRule(selector->Exclude, depth + 1);
        out << DumpRule(selector->List, depth + 1);
        // Returns here because the three parts take the place of the Children walk below and the
        // line has already been ended.
        return out.str();
    }
    if (auto* group = dynamic_cast<const predicate::Bool*>(&rule))
        out << (group->IsAnd ? " and" : " or");
    out << "\n";
    if (auto* multi = dynamic_cast<const predicate::Multi*>(&rule)) {
        for (const auto& child : multi->Children)
            out << DumpRule(*child, depth + 1);
    }
    return out.str();
}

std::string DumpGradient(const predicate::Gradient& gradient)
{
    std::ostringstream out;
    // The index size is printed beside the points, so an index out of step with them shows up.
    out << "type=" << gradient.Type << " index=" << gradient.TextIndex.size() << "\n";
    for (const auto& point : gradient.Points) {
        out << "  " << point.Color << " ";
        if (point.Value == predicate::NoValue)
            out << "none";
        else
            out << point.Value;
        out << " '" << win::ToUtf8(point.Text) << "'\n";
    }
    return out.str();
}

}  // namespace testing_dump
