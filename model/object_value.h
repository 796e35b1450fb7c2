// The plugin's value record and the text forms of host property values.
#pragma once

#include <string>

namespace objects {

// A host text; a null text pointer reads as the empty text.
inline const wchar_t* TextOrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

// A value as the host gives it: kind -1 none, 0 text, 1 real, 2 integer,
// 3 yes/no; a text it does not own (the host's, a pooled one or a static
// one); a number (integers and yes/no values are carried in it).
struct Value {
    int Kind = -1;
    const wchar_t* Text = L"";
    double Number = 0.0;

    // Fills the value from a host value. Real numbers are rounded to six
    // decimals and integers truncated, each then written in the general
    // float text form and pooled; yes/no values read "yes" or "no"; a kind
    // the host does not define leaves text and number as they were.
    void Assign(int kind, double number, const wchar_t* text);
};

} // namespace objects

namespace property {

// The text forms of property values that objects::Value::Assign produces.
struct ValueConverter {
    const wchar_t* TrueText = L"yes";
    const wchar_t* FalseText = L"no";
    int Precision = 6;
};

} // namespace property
