#include "model/mask_regex.h"

#include <locale>

namespace {

// Unicode-aware classification and case folding without touching the
// process-wide locale.
const std::locale& MaskLocale()
{
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return locale;
}

// Matches nothing: what a mask whose expression does not compile stands for,
// so that no search with it fails.
const wchar_t* const NeverMatches = L"(?!)";

// The states one search may visit: enough for any mask a person types on
// texts of any length, and a few milliseconds at most on a name.
constexpr std::ptrdiff_t BaseStates = 100000;
constexpr std::ptrdiff_t StatesPerCharacter = 16;

// Whether the "*" at i of a mask is a wildcard: one that no backslash
// escapes, or one after an escaped backslash.
bool WildcardStar(const std::wstring& mask, std::size_t i)
{
    return mask[i] == L'*' && (i == 0 || mask[i - 1] != L'\\' || (i >= 2 && mask[i - 2] == L'\\'));
}

// The mask with each run of wildcard stars as one star: "a***b" and "a*b"
// mean the same, and each extra star costs a search dearly.
std::wstring FoldStars(const std::wstring& mask)
{
    std::wstring folded;
    folded.reserve(mask.size());
    bool afterWildcard = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const bool wildcard = WildcardStar(mask, i);
        if (wildcard && afterWildcard)
            continue;
        folded += mask[i];
        afterWildcard = wildcard;
    }
    return folded;
}

}  // namespace

namespace boost {
namespace BOOST_REGEX_DETAIL_NS {
template <>
void perl_matcher<std::wstring::const_iterator, std::allocator<boost::sub_match<std::wstring::const_iterator>>,
                  MaskRegexTraits>::estimate_max_state_count(std::random_access_iterator_tag*)
{
    max_state_count = BaseStates + StatesPerCharacter * (last - base);
}
}  // namespace BOOST_REGEX_DETAIL_NS
}  // namespace boost

MaskRegexTraits::MaskRegexTraits()
{
    imbue(MaskLocale());
}

MaskRegexTraits::char_class_type MaskRegexTraits::lookup_classname(const wchar_t* first,
                                                                   const wchar_t* last) const
{
    // "L" would otherwise name the lower-case letters only.
    if (last - first == 1 && *first == L'L') {
        static const wchar_t alpha[] = L"alpha";
        return boost::cpp_regex_traits<wchar_t>::lookup_classname(alpha, alpha + 5);
    }
    return boost::cpp_regex_traits<wchar_t>::lookup_classname(first, last);
}

bool MaskRegexTraits::isctype(wchar_t c, char_class_type mask) const
{
    if (c == 0x00A0) {
        static const wchar_t space[] = L"s";
        const char_class_type spaceClass = boost::cpp_regex_traits<wchar_t>::lookup_classname(space, space + 1);
        if ((mask & spaceClass) == spaceClass)
            return true;
    }
    return boost::cpp_regex_traits<wchar_t>::isctype(c, mask);
}

bool MaskSearch(const std::wstring& text, const MaskRegex& expression)
{
    try {
        return boost::regex_search(text, expression);
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::wstring RegexReplace(const std::wstring& text, const std::wstring& pattern, const std::wstring& format)
{
    boost::wregex expression(pattern, boost::regex_constants::no_except);
    if (expression.status() != 0)
        return text;
    return boost::regex_replace(text, expression, format);
}

std::wstring MaskExpression(const std::wstring& mask, bool wholeWord, int anchorMode)
{
    std::wstring text = FoldStars(mask);
    // Characters that stand for themselves get a backslash.
    text = RegexReplace(text, LR"([[\^\$\.\|\+\(\)\]\-\{\}])", LR"(\\$0)");
    // A backslash that escapes nothing special is a literal backslash.
    text = RegexReplace(text, LR"(\\(?![[\*\?\\\^\$\.\|\+\(\)\]\-\{\}]))", LR"(\\$0)");
    // "?" one character, "*" any run, "#" a digit, "@" a letter, unless escaped.
    text = RegexReplace(text, LR"((?<!\\)\?)", L".");
    text = RegexReplace(text, LR"(((?<=(\\\\))\*)|((?<!\\)\*))", L".*?");
    text = RegexReplace(text, LR"((?<!\\)#)", LR"(\\d)");
    text = RegexReplace(text, LR"((?<!\\)\@)", LR"(\\p{L})");
    // Blank, tab and no-break space: any white space.
    text = RegexReplace(text, LR"([ \t\xA0])", LR"(\\s)");

    if (wholeWord)
        text = L"\\b" + text + L"\\b";
    // A wildcard at the mask's end already is the run the anchor adds.
    const std::wstring any = L".*?";
    const std::wstring before = text.starts_with(any) ? L"" : any;
    const std::wstring after = text.ends_with(any) ? L"" : any;
    switch (anchorMode) {
    case 0: return before + text + after;
    case 1: return L"^" + text + after;
    case 2: return before + text + L"$";
    default: return text;
    }
}

std::unique_ptr<MaskRegex> MakeMaskRegex(const std::wstring& mask, bool caseSensitive, bool wholeWord,
                                         bool isRegex, int anchorMode)
{
    boost::regex_constants::syntax_option_type options = boost::regex_constants::no_except;
    if (!caseSensitive)
        options = options | boost::regex_constants::icase;
    auto expression = std::make_unique<MaskRegex>();
    expression->assign(isRegex ? mask : MaskExpression(mask, wholeWord, anchorMode), options);
    if (expression->status() != 0)
        expression->assign(NeverMatches, options);
    return expression;
}
