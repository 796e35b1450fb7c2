#include "report/xls_value.h"

#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "qd/hashes.h"
#include "qd/rounding.h"

namespace xls {

namespace {

// Case-sensitive collation of the user's locale; an empty text sorts first.
int Collate(const std::wstring& a, const std::wstring& b)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    int result = CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1);
    return result - CSTR_EQUAL;
}

const wchar_t* BoolText(bool value) { return value ? L"yes" : L"no"; }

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

bool Value::Less(const Value& a, const Value& b, Order order)
{
    if (order == Order::ByKind && a.kind == b.kind) {
        switch (a.kind) {
        case Text: return Collate(a.text, b.text) < 0;
        case Number:
        case Bool: return a.number < b.number;
        default: return false;
        }
    }
    return Collate(a.ToString(), b.ToString()) < 0;
}

std::uint64_t Value::Hash(const Value& value, std::uint64_t seed)
{
    switch (value.kind) {
    case Text: return text_hash_step(seed, value.text.c_str());
    case Number: return double_hash(seed, round_to_decimals(value.number, 6));
    case Bool: return bool_hash(seed, value.number != 0.0);
    default: return text_hash_step(seed, L" ");
    }
}

void Value::OrderChooser::Add(const Value& value)
{
    if (value.kind == Empty || mixed)
        return;
    if (seen == Empty)
        seen = value.kind;
    else if (seen != value.kind)
        mixed = true;
}

}  // namespace xls
