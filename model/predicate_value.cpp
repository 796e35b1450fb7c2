// The value side of value rules: the forms of the value text and the
// comparisons of the nine operations.
#include <cmath>

#include "model/interpreter.h"
#include "model/predicate.h"
#include "platform/win/locale.h"

namespace predicate {

namespace {

// Equal texts by the user locale's comparison, ignoring case.
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // The lengths are passed explicitly, so the comparison does not stop at a null character. The
    // call returns 0 on failure, which counts as not equal.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

int BoolFormOf(const std::wstring& text)
{
    if (text == L"1" || EqualIgnoringCase(text, L"true") || EqualIgnoringCase(text, L"yes"))
        return 1;
    if (text == L"0" || EqualIgnoringCase(text, L"false") || EqualIgnoringCase(text, L"no"))
        return 0;
    return 2;
}

// An absolute tolerance, whatever the size of the numbers: 2.000004 equals 2, while 2.0001 does
// not.
constexpr double EqualityTolerance = 1e-05;

}  // namespace

double NumberOf(const std::wstring& text)
{
    double value = 0.0;
    return interpret::Evaluate(text, value) ? value : NoValue;
}

std::wstring WrapInStars(const std::wstring& text)
{
    // A text that already has a star is left as written, so "wall*" does not become "*wall**".
    if (text.empty() || text.find(L'*') != std::wstring::npos)
        return text;
    return L"*" + text + L"*";
}

PredicateWithValue::PredicateWithValue()
{
    // SetValue returns early for an unchanged value, so setting an empty value on a new rule would
    // otherwise leave it without its forms.
    TakeForms();
}

void PredicateWithValue::SetValue(const std::wstring& value)
{
    if (value == Value)
        return;
    Value = value;
    TakeForms();
}

void PredicateWithValue::TakeForms()
{
    // These forms must follow each change of Value; code that assigns the field directly leaves
    // them describing the old text.
    Number = NumberOf(Value);
    BoolForm = BoolFormOf(Value);
    CompileMatcher();
}

void PredicateWithValue::SetOperation(int operation)
{
    if (operation == Operation)
        return;
    Operation = operation;
    CompileMatcher();
}

void PredicateWithValue::CompileMatcher()
{
    // The matcher depends on Value alone, so it stays valid when Operation is assigned directly.
    Matcher = MakeMaskRegex(WrapInStars(Value), false, false, false, 3);
}

bool PredicateWithValue::Matches(const std::wstring& text) const
{
    return Matcher && MaskSearch(text, *Matcher);
}

bool PredicateWithValue::CompareText(const std::wstring& text) const
{
    switch (Operation) {
    case opAny: return true;
    case opEqual: return EqualIgnoringCase(text, Value);
    case opNotEqual: return !EqualIgnoringCase(text, Value);
    case opMatch: return Matches(text);
    // Without a matcher Matches answers false, so NotMatch accepts the text.
    case opNotMatch: return !Matches(text);
    default: return false;
    }
}

bool PredicateWithValue::CompareNumber(double x) const
{
    const double v = Number;
    switch (Operation) {
    case opAny: return true;
    case opEqual: return std::fabs(x - v) < EqualityTolerance;
    case opNotEqual: return std::fabs(x - v) > EqualityTolerance;
    case opGreater: return x > v;
    // The ordering operations use no tolerance: 2.999999 passes Equal against 3 but fails
    // GreaterEqual.
    case opGreaterEqual: return x >= v;
    case opLower: return x < v;
    case opLowerEqual: return x <= v;
    default: return false;
    }
}

bool PredicateWithValue::CompareBool(bool b) const
{
    switch (Operation) {
    case opAny: return true;
    // CompareValue calls this only when BoolForm is 0 or 1, so "not 0" means yes here.
    case opEqual: return (BoolForm != 0) == b;
    case opNotEqual: return (BoolForm != 0) != b;
    default: return false;
    }
}

}  // namespace predicate
