// The distinct values that a report column takes in the model.
#pragma once

#include "model/object_value.h"

#include <set>
#include <string>
#include <vector>

namespace objects {

// Orders distinct values in the order of MixedLess (model/mixed_order.h):
// values without a value and empty texts first; reals and integers together
// by their value as written; texts and yes/no values ("yes", "no") code unit
// by code unit. Equal text pointers of one class are one value (number texts
// are pooled, so 1.0000001 and 1.0000002 are one value "1").
struct ValueOrder {
    bool operator()(const Value& a, const Value& b) const;
};

struct Values {
    // The property name for property columns.
    std::wstring Name;
    std::set<Value, ValueOrder> Items;

    void Clear() { Items.clear(); }
    // Replaces the values by these.
    void Assign(const std::vector<Value>& values);
};

}  // namespace objects
