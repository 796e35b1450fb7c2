// The distinct values that a report column takes in the model.
#pragma once

#include "model/object_value.h"

#include <set>
#include <string>
#include <vector>

namespace objects {

// Orders distinct values. Equal text pointers are one value (number texts
// are pooled, so 1.0000001 and 1.0000002 are one value "1"). Numbers of a
// column that holds only numbers order by their value as written; texts, and
// every value of a column that mixes texts with numbers or yes/no, order by
// their text, code unit by code unit. Deciding once per column keeps the set
// a strict weak ordering.
struct ValueOrder {
    bool by_text = false;
    bool operator()(const Value& a, const Value& b) const;
};

struct Values {
    // The property name for property columns.
    std::wstring Name;
    std::set<Value, ValueOrder> Items;

    void Clear() { Items = std::set<Value, ValueOrder>(); }
    // Replaces the values by these, ordered as the column needs.
    void Assign(const std::vector<Value>& values);
};

}  // namespace objects
