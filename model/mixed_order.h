// The one order of column values that may mix empty cells, numbers and
// texts, shared by the report's groups, the preview's sort and the distinct
// values of a column.
#pragma once

#include <cmath>

namespace objects {

// What the order sees of one value: its class and, for a number, the number
// and whether its text form begins with "-", or, for a text, the text
// (yes/no values take part as their words).
struct Sortable {
    enum Class { Empty, Number, Text };
    Class cls = Empty;
    double number = 0.0;
    bool negative = false;
    const wchar_t* text = L"";
};

// Numbers by value; a NaN after every other number, NaNs all equal.
inline bool NumberLess(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

// Whether a comes before b, a strict weak ordering whatever the classes
// mix. Numbers keep their numeric order and texts the order of text_less
// (a strict weak ordering of two non-empty texts). Empty values come first.
// A text and a number compare as their text forms do wherever that holds
// for all numbers alike. The text form of a negative number begins with "-"
// and a digit, that of any other number with a digit, so a text before
// "-0" comes before every number, a text from "-0" up to "0" ("#N/A" in
// most collations) between the negative numbers and the others, and any
// other text (a word) after the numbers. A text that falls among the
// numbers' own text forms ("12", "5 m") cannot follow both orders: it goes
// after the numbers with the words.
template <class TextLess>
bool MixedLess(const Sortable& a, const Sortable& b, TextLess text_less)
{
    if (a.cls == b.cls) {
        switch (a.cls) {
        case Sortable::Number: return NumberLess(a.number, b.number);
        case Sortable::Text: return text_less(a.text, b.text);
        default: return false;
        }
    }
    if (a.cls == Sortable::Empty || b.cls == Sortable::Empty)
        return a.cls == Sortable::Empty;
    const Sortable& text = a.cls == Sortable::Text ? a : b;
    const Sortable& number = a.cls == Sortable::Text ? b : a;
    const bool text_first = text_less(text.text, number.negative ? L"-0" : L"0");
    return a.cls == Sortable::Text ? text_first : !text_first;
}

}  // namespace objects
