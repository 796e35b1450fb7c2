/*
 * Merges, compares, hashes and prints the values of report cells. The Add methods store a first
 * value as it is and turn a differing second one into joined text, while Less maps both sides to
 * objects::Sortable and leaves the order to MixedLess. Merging, printing and hashing share the
 * rounding to 6 decimals, so numbers that print alike also merge and hash alike.
 */
#include "report/xls_value.h"

#include "model/mixed_order.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "qd/hashes.h"
#include "qd/rounding.h"

namespace xls {

namespace {

const wchar_t* BoolText(bool value) { return value ? L"yes" : L"no"; }

// The user's collation, case-sensitive.
bool CollatesBefore(const wchar_t* a, const wchar_t* b)
{
    // A length of -1 means null-terminated text. A failed call returns 0, which counts as "not
    // before".
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a, -1, b, -1) == CSTR_LESS_THAN;
}

// The result may point into value.text, so the value must outlive it.
objects::Sortable SortableOf(const Value& value)
{
    objects::Sortable item;
    switch (value.kind) {
    case Value::Text:
        // An empty text keeps the default item, the same as an empty value, so the two sort
        // together.
        if (!value.text.empty()) {
            item.cls = objects::Sortable::Text;
            item.text = value.text.c_str();
        }
        break;
    case Value::Number:
        item.cls = objects::Sortable::Number;
        item.number = value.number;
        // A number that rounds to zero does not count as negative: -0.0000001 gives false, -0.5
        // gives true.
        item.negative = value.number < 0.0 && round_to_decimals(value.number, 6) < 0.0;
        break;
    case Value::Bool:
        item.cls = objects::Sortable::Text;
        item.text = BoolText(value.number != 0.0);
        break;
    default:
        break;
    }
    return item;
}

}  // namespace

std::wstring NumberText(double number) { return FloatToStr(round_to_decimals(number, 6)); }

std::wstring Value::ToString() const
{
    switch (kind) {
    case Text: return text;
    case Number: return NumberText(number);
    case Bool: return BoolText(number != 0.0);
    default: return std::wstring();
    }
}

void Value::BecomeJoinedText(const std::wstring& added)
{
    // ToString reads kind and number, so it must run before they are overwritten.
    text = ToString() + L"; " + added;
    kind = Text;
    number = 0.0;
}

void Value::AddText(const std::wstring& value)
{
    if (kind == Empty) {
        kind = Text;
        text = value;
        number = 0.0;
    } else if (!(kind == Text && text == value)) {
        BecomeJoinedText(value);
    }
}

void Value::AddNumber(double value)
{
    if (kind == Empty) {
        kind = Number;
        number = value;
        text.clear();
    } else if (!(kind == Number && round_to_decimals(number, 6) == round_to_decimals(value, 6))) {
        BecomeJoinedText(NumberText(value));
    }
}

void Value::AddBool(bool value)
{
    if (kind == Empty) {
        kind = Bool;
        number = value ? 1.0 : 0.0;
        text.clear();
    } else if (!(kind == Bool && (number != 0.0) == value)) {
        BecomeJoinedText(BoolText(value));
    }
}

bool Value::Less(const Value& a, const Value& b)
{
    return objects::MixedLess(SortableOf(a), SortableOf(b), CollatesBefore);
}

std::uint64_t Value::Hash(const Value& value, std::uint64_t seed)
{
    switch (value.kind) {
    case Text: return text_hash_step(seed, value.text.c_str());
    case Number: return double_hash(seed, round_to_decimals(value.number, 6));
    case Bool: return bool_hash(seed, value.number != 0.0);
    // An empty value still advances the hash, so its position in a row counts.
    default: return text_hash_step(seed, L" ");
    }
}

}  // namespace xls
