#include "model/object_values.h"

#include "model/object_info.h"

#include "qd/rounding.h"

#include <cmath>

namespace objects {

namespace {

bool IsNumeric(int kind) { return kind == 1 || kind == 2; }

// The number as its text shows it: reals rounded to 6 decimals, integers
// truncated.
double WrittenNumber(const Value& value)
{
    if (value.Kind == 2)
        return std::trunc(value.Number);
    return round_to_decimals(value.Number, 6);
}

}  // namespace

bool ValueOrder::operator()(const Value& a, const Value& b) const
{
    if (a.Text == b.Text)
        return false;
    if (!by_text && IsNumeric(a.Kind) && IsNumeric(b.Kind)) {
        const double x = WrittenNumber(a), y = WrittenNumber(b);
        if (x != y)
            return x < y;
    }
    return CompareOrdinal16(a.Text, b.Text) < 0;
}

void Values::Assign(const std::vector<Value>& values)
{
    bool numbers = false, others = false;
    for (const Value& value : values)
        (IsNumeric(value.Kind) ? numbers : others) = true;
    Items = std::set<Value, ValueOrder>(ValueOrder{numbers && others});
    Items.insert(values.begin(), values.end());
}

}  // namespace objects
