// Search masks: plain texts with the wildcards "*", "?", "#", "@" and blanks,
// or regular expressions, turned into compiled wide regular expressions.
#pragma once

#include <boost/regex.hpp>

#include <memory>
#include <string>

// Character traits of mask expressions: the letter class "\p{L}" takes
// letters of either case, and the no-break space is white space. Case
// folding, letters and word characters beyond ASCII follow Unicode.
class MaskRegexTraits : public boost::cpp_regex_traits<wchar_t> {
public:
    MaskRegexTraits();
    char_class_type lookup_classname(const wchar_t* first, const wchar_t* last) const;
    bool isctype(wchar_t c, char_class_type mask) const;
};

// A compiled mask expression; search texts with MaskSearch.
using MaskRegex = boost::basic_regex<wchar_t, MaskRegexTraits>;

// Boost.Regex gives a search up after a number of states that grows with
// the square of the expression's size, so one search with a long mask could
// take seconds. Searches with a mask expression have a bound of their own,
// linear in the text (defined in mask_regex.cpp; declared here so that every
// search with a mask expression uses it).
namespace boost {
namespace BOOST_REGEX_DETAIL_NS {
template <>
void perl_matcher<std::wstring::const_iterator, std::allocator<boost::sub_match<std::wstring::const_iterator>>,
                  MaskRegexTraits>::estimate_max_state_count(std::random_access_iterator_tag*);
}  // namespace BOOST_REGEX_DETAIL_NS
}  // namespace boost

// The expression text of a plain mask: runs of "*" folded into one,
// wildcards translated, other special characters escaped, then word
// boundaries and the anchor mode applied (0 anywhere, 1 at the start, 2 at
// the end, any other value unwrapped).
std::wstring MaskExpression(const std::wstring& mask, bool wholeWord, int anchorMode);

// Compiles a mask (or, with isRegex, a regular expression taken unchanged)
// into a new expression owned by the caller. Never throws for a bad mask:
// a text that does not compile gives an expression that matches nothing.
std::unique_ptr<MaskRegex> MakeMaskRegex(const std::wstring& mask, bool caseSensitive, bool wholeWord,
                                         bool isRegex, int anchorMode);

// Whether a search finds a match anywhere in the text. The work of one
// search is bounded (a fixed part and a part per character of the text); a
// search that reaches the bound, with a mask or a regular expression too
// ambiguous for the text, answers false instead of throwing.
bool MaskSearch(const std::wstring& text, const MaskRegex& expression);

// Replaces every match of a (perl, case-sensitive) pattern in the text by the
// format; a pattern that does not compile leaves the text unchanged.
std::wstring RegexReplace(const std::wstring& text, const std::wstring& pattern, const std::wstring& format);
