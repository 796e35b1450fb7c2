// The object rule of a report: how objects are gathered, the rules that take
// and leave out objects, and a list of ids.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/library_object.h"
#include "model/predicate.h"

namespace predicate {

class Selector : public Predicate, public library::Object {
public:
    // Mode All, an include rule that accepts every object, an empty exclude
    // rule and list, a new GUID and the current time.
    Selector() = default;

    // One XML form for both bases.
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    std::wstring ElementName() const override { return Predicate::ElementName(); }
    bool HasContent() const override { return true; }

    int Kind() const override { return pkSelector; }
    // Include accepts the object and Exclude does not.
    bool Test(std::uint64_t id) const override;
    // A new default selector.
    std::unique_ptr<library::Object> NewInstance() const override;

    // 0 to 3 gather all, active, selected or visible objects; any other value
    // takes the model's objects that the rules accept.
    int Mode = smAll;
    predicate::Include Include;
    predicate::Exclude Exclude;
    predicate::List List;
};

}  // namespace predicate
