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

// A compiled mask expression; search texts with boost::regex_search.
using MaskRegex = boost::basic_regex<wchar_t, MaskRegexTraits>;

// The expression text of a plain mask: wildcards translated, other special
// characters escaped, then word boundaries and the anchor mode applied
// (0 anywhere, 1 at the start, 2 at the end, any other value unwrapped).
std::wstring MaskExpression(const std::wstring& mask, bool wholeWord, int anchorMode);

// Compiles a mask (or, with isRegex, a regular expression taken unchanged)
// into a new expression owned by the caller. Never throws for a bad mask:
// a text that does not compile gives an expression that matches nothing.
std::unique_ptr<MaskRegex> MakeMaskRegex(const std::wstring& mask, bool caseSensitive, bool wholeWord,
                                         bool isRegex, int anchorMode);

// Whether a search finds a match anywhere in the text. A search that gives
// up on a mask too ambiguous for the text (Boost.Regex bounds its work and
// throws) answers false instead of throwing.
bool MaskSearch(const std::wstring& text, const MaskRegex& expression);

// Replaces every match of a (perl, case-sensitive) pattern in the text by the
// format; a pattern that does not compile leaves the text unchanged.
std::wstring RegexReplace(const std::wstring& text, const std::wstring& pattern, const std::wstring& format);
