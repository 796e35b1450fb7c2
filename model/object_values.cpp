/*
 * Sorts and deduplicates column values by reducing each one to a class with a text or number key.
 * The set uses the same order for both jobs, so two values that neither precede the other collapse
 * into one.
 */
#include "model/object_values.h"

#include "model/mixed_order.h"
#include "model/object_info.h"

#include "qd/rounding.h"

#include <cmath>

namespace objects {

namespace {

// The number as its text shows it: reals rounded to 6 decimals, integers
// truncated.
double WrittenNumber(const Value& value)
{
    if (value.Kind == 2)
        return std::trunc(value.Number);
    return round_to_decimals(value.Number, 6);
}

Sortable SortableOf(const Value& value)
{
    Sortable item;
    item.text = TextOrEmpty(value.Text);
    switch (value.Kind) {
    case 0:
    case 3:
        if (*item.text)
            item.cls = Sortable::Text;
        break;
    case 1:
    case 2:
        item.cls = Sortable::Number;
        item.number = WrittenNumber(value);
        // The sign is taken after rounding: an integer value of -0.3 truncates to -0.0, which is
        // not below zero and so is not negative.
        item.negative = item.number < 0.0;
        break;
    default:
        break;
    }
    return item;
}

bool OrdinalBefore(const wchar_t* a, const wchar_t* b) { return CompareOrdinal16(a, b) < 0; }

}  // namespace

bool ValueOrder::operator()(const Value& a, const Value& b) const
{
    const Sortable x = SortableOf(a), y = SortableOf(b);
    // One pooled text is one value (1.0000001 and 1.0000002 are both "1").
    if (a.Text == b.Text && x.cls == y.cls)
        return false;
    return MixedLess(x, y, OrdinalBefore);
}

void Values::Assign(const std::vector<Value>& values)
{
    Items.clear();
    // Of several equal values the set keeps the first in the vector, so the order of the input
    // decides which unrounded number survives.
    Items.insert(values.begin(), values.end());
}

}  // namespace objects
