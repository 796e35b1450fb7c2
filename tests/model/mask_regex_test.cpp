/*
 * Checks how masks and regular expressions become a MaskRegex and what a search with it finds.
 * MaskExpression is compared as text; the result of MakeMaskRegex is compared through str() and
 * through searches, which go by way of Finds to MaskSearch. The mode picks the anchoring: 0 allows
 * text on both sides, 1 ties the match to the start, 2 to the end, and 3 adds nothing. An
 * expression that does not compile and a search that exceeds its work limit both count as no
 * match.
 */
#include "model/mask_regex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Used for failure messages only; the searches and comparisons get the wide texts unchanged.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

bool Finds(const MaskRegex& expression, const std::wstring& text)
{
    return MaskSearch(text, expression);
}

// A mask, the exact expression it must translate to, and texts in which that expression must or
// must not be found.
struct MaskCase {
    const wchar_t* mask;
    const wchar_t* expression;
    std::vector<std::wstring> found;
    std::vector<std::wstring> notFound;
};

// Case-insensitive, no word boundaries, no anchoring: as rules and the
// property chooser use them.
TEST(MaskRegex, TranslatesWildcardsAndEscapes)
{
    // Written as plain characters, the mask \* becomes \*, a literal star. The mask \# becomes
    // \\#, a backslash and an ordinary #, so the # loses its meaning as a digit. The mask \\*
    // becomes \\.*?, because the first backslash escapes the second and the star stays a wildcard.
    const MaskCase cases[] = {
        {L"Wall?", L"Wall.", {L"wall1", L"WALLS", L"a wallx"}, {L"wall"}},
        {L"*wall*", L".*?wall.*?", {L"Outer Wall", L"wall"}, {L"wal"}},
        {L"Level#", L"Level\\d", {L"level 3 / Level3"}, {L"Level x"}},
        {L"@@x", L"\\p{L}\\p{L}x", {L"abx", L"\u00e9\u0416x"}, {L"1ax", L"x"}},
        {L"a b", L"a\\sb", {L"a b", L"a\tb", L"a\u00a0b"}, {L"ab", L"a_b"}},
        {L"50%", L"50%", {L"50%"}, {L"50"}},
        {L"(1)", L"\\(1\\)", {L"(1)"}, {L"1"}},
        {L"a.b", L"a\\.b", {L"a.b"}, {L"axb"}},
        {L"[x]", L"\\[x\\]", {L"[x]"}, {L"x"}},
        {L"a+b^c$d|e{f}-g", L"a\\+b\\^c\\$d\\|e\\{f\\}\\-g", {L"a+b^c$d|e{f}-g"}, {L"aab"}},
        {L"\\*", L"\\*", {L"*"}, {L"x"}},
        {L"\\?", L"\\?", {L"?"}, {L"x"}},
        {L"x\\y", L"x\\\\y", {L"x\\y"}, {L"xy", L"x\\\\y"}},
        {L"\\#", L"\\\\#", {L"\\#"}, {L"#", L"\\1"}},
        {L"\\@", L"\\\\@", {L"\\@"}, {L"@", L"\\a"}},
        {L"a\\", L"a\\\\", {L"a\\"}, {L"a"}},
        {L"\\\\*", L"\\\\.*?", {L"\\", L"\\abc"}, {L"abc"}},
        {L"", L"", {L"", L"anything"}, {}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE("mask: " + Narrow(c.mask));
        EXPECT_EQ(MaskExpression(c.mask, false, 3), c.expression);
        // The arguments after the mask are caseSensitive, wholeWord, isRegex and the mode, in the
        // order that FuzzLoop names them.
        auto expression = MakeMaskRegex(c.mask, false, false, false, 3);
        ASSERT_NE(expression, nullptr);
        // In Boost.Regex a status of 0 means that the expression compiled.
        EXPECT_EQ(expression->status(), 0);
        EXPECT_EQ(expression->str(), c.expression);
        for (const auto& text : c.found)
            EXPECT_TRUE(Finds(*expression, text)) << "text: " << Narrow(text);
        for (const auto& text : c.notFound)
            EXPECT_FALSE(Finds(*expression, text)) << "text: " << Narrow(text);
    }
}

// A backslash before "[", "(" or ")" and broken regular expressions do not
// compile; they must match nothing and never make a search throw.
TEST(MaskRegex, ExpressionThatDoesNotCompileMatchesNothing)
{
    // The backslash is doubled but the bracket stays bare, so it opens a character set that is
    // never closed.
    EXPECT_EQ(MaskExpression(L"\\[", false, 3), L"\\\\[");
    // The flag is isRegex: the rows with false are masks whose translation is broken, those with
    // true are broken expressions taken as given.
    const std::pair<const wchar_t*, bool> masks[] = {
        {L"\\[", false}, {L"\\(", false}, {L"a\\)", false}, {L"(unclosed", true}, {L"[", true}, {L"*+", true}};
    // Five of the six masks are also searched as texts, so falling back to a plain text comparison
    // would show up as a hit.
    const std::wstring texts[] = {L"", L"\\[", L"\\(", L"a\\)", L"(unclosed", L"["};
    for (auto [mask, isRegex] : masks) {
        auto expression = MakeMaskRegex(mask, false, false, isRegex, 3);
        for (const auto& text : texts) {
            // Starts as true, so the second check fails unless the search has really answered.
            bool found = true;
            EXPECT_NO_THROW(found = Finds(*expression, text)) << Narrow(mask);
            EXPECT_FALSE(found) << Narrow(mask) << " in " << Narrow(text);
        }
    }
}

// Boost.Regex bounds the work of a search and throws beyond it; a mask of
// many stars over a long text must still answer.
TEST(MaskRegex, SearchThatGivesUpFindsNothing)
{
    // The text has no b, so the search can only fail, after trying the many ways to divide the
    // letters among the stars.
    auto expression = MakeMaskRegex(L"*a*a*a*a*a*a*a*a*a*a*b", false, false, false, 3);
    const std::wstring text(3000, L'a');
    // The direct call proves that this case does reach the limit, so the quiet answer below comes
    // from MaskSearch handling the exception.
    ASSERT_THROW(boost::regex_search(text, *expression), std::runtime_error);
    bool found = true;
    EXPECT_NO_THROW(found = MaskSearch(text, *expression));
    EXPECT_FALSE(found);
}

// Runs of wildcard stars are one star; an escaped star stays a literal one,
// and the anchors add no second run beside a wildcard at the mask's end.
TEST(MaskRegex, RunsOfStarsFoldIntoOne)
{
    // In the plain mask a\**b the backslash takes the first star, which leaves one wildcard:
    // a\*.*?b. In a\\**b it takes the second backslash, so both stars are wildcards and fold into
    // one.
    const struct {
        const wchar_t* mask;
        int mode;
        const wchar_t* expression;
    } rows[] = {
        {L"a***b", 3, L"a.*?b"},
        {L"**", 3, L".*?"},
        {L"a\\**b", 3, L"a\\*.*?b"},
        {L"a\\\\**b", 3, L"a\\\\.*?b"},
        {L"*wall**", 0, L".*?wall.*?"},
        {L"wall*", 1, L"^wall.*?"},
        {L"**wall", 2, L".*?wall$"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MakeMaskRegex(row.mask, false, false, false, row.mode)->str(), row.expression) << Narrow(row.mask);
    // The literal star has to be in the text: "xa*yyb" has one after the a, "xayyb" has none.
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"a\\**b", false, false, false, 3), L"xa*yyb"));
    EXPECT_FALSE(Finds(*MakeMaskRegex(L"a\\**b", false, false, false, 3), L"xayyb"));
}

// The bound of one search is linear in the text: masks and expressions that
// would search for seconds give up as no match, and a plain mask still finds
// its text at the end of a long one.
TEST(MaskRegex, SearchesAreBoundedAndStillFind)
{
    std::wstring stars;
    // The mask ends up asking for 1000 letters a while the name has 100, so no match exists; the
    // point is that the answer comes soon.
    for (int i = 0; i < 1000; ++i)
        stars += L"*a";
    const std::wstring name(100, L'a');
    EXPECT_FALSE(Finds(*MakeMaskRegex(stars, false, false, false, 3), name));
    EXPECT_FALSE(Finds(*MakeMaskRegex(L"(a|aa)*c", false, false, true, 3), std::wstring(10000, L'a')));
    // The match lies behind 200000 other characters, so a fixed bound that ignored the length of
    // the text could stop the search before reaching it.
    const std::wstring longText = std::wstring(200000, L'x') + L" outer wall";
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"wall", false, true, false, 0), longText));
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"*w?ll", false, false, false, 2), longText));
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"o.*wall$", false, false, true, 3), longText));
}

TEST(MaskRegex, WholeWordInTheAnchorModes)
{
    // The word boundaries stand inside the anchors. "the wall." passes in mode 0, because a full
    // stop ends the word, but fails in mode 2, where the word must end the text.
    struct Row {
        int mode;
        const wchar_t* expression;
        std::vector<std::wstring> found;
        std::vector<std::wstring> notFound;
    } rows[] = {
        {0, L".*?\\bwall\\b.*?", {L"wall", L"outer wall", L"the wall.", L"wall 2"}, {L"walls", L"drywall"}},
        {1, L"^\\bwall\\b.*?", {L"wall", L"wall 2"}, {L"outer wall", L"walls"}},
        {2, L".*?\\bwall\\b$", {L"wall", L"outer wall"}, {L"wall 2", L"the wall."}},
        {3, L"\\bwall\\b", {L"outer wall 2"}, {L"walls"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        auto expression = MakeMaskRegex(L"wall", false, true, false, row.mode);
        EXPECT_EQ(expression->str(), row.expression);
        for (const auto& text : row.found)
            EXPECT_TRUE(Finds(*expression, text)) << Narrow(text);
        for (const auto& text : row.notFound)
            EXPECT_FALSE(Finds(*expression, text)) << Narrow(text);
    }
    // Without whole words the anchors still apply.
    EXPECT_EQ(MakeMaskRegex(L"wall", false, false, false, 1)->str(), L"^wall.*?");
    // "drywall" tells the modes apart: it does not start with "wall" but ends with it, and without
    // whole words the letters before it do not matter.
    EXPECT_FALSE(Finds(*MakeMaskRegex(L"wall", false, false, false, 1), L"drywall"));
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"wall", false, false, false, 2), L"drywall"));
}

TEST(MaskRegex, CaseHandling)
{
    auto sensitive = MakeMaskRegex(L"wall", true, false, false, 3);
    EXPECT_FALSE(Finds(*sensitive, L"WALL"));
    EXPECT_TRUE(Finds(*sensitive, L"a wall"));

    // The letter class takes both cases, also when case matters.
    auto letter = MakeMaskRegex(L"@", true, false, false, 3);
    for (const wchar_t* text : {L"A", L"a", L"\u00c9", L"\u00e9", L"\u0416"})
        EXPECT_TRUE(Finds(*letter, text)) << Narrow(text);
    // Digits, blanks and underscores are not letters here, although the regex word class \w takes
    // digits and underscores.
    EXPECT_FALSE(Finds(*letter, L"1 _"));

    // Case folding beyond ASCII.
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"\u00e9t\u00e9", false, false, false, 3), L"\u00c9T\u00c9"));
    EXPECT_TRUE(Finds(*MakeMaskRegex(L"\u0416", false, false, false, 3), L"\u0436"));
    EXPECT_FALSE(Finds(*MakeMaskRegex(L"\u0416", true, false, false, 3), L"\u0436"));
}

TEST(MaskRegex, RegularExpressionsAreTakenUnchanged)
{
    // The whole word flag is true here, yet neither it nor the mode may add anything to an
    // expression given as a regex.
    for (int mode : {0, 1, 2, 3}) {
        auto expression = MakeMaskRegex(L"^w.*l$", false, true, true, mode);
        EXPECT_EQ(expression->str(), L"^w.*l$");
        EXPECT_TRUE(Finds(*expression, L"Wall"));
        EXPECT_FALSE(Finds(*expression, L"a wall"));
    }
}

TEST(MaskRegex, RegexReplace)
{
    // "$0" stands for the whole match. \d takes one digit at a time, so "22" gives two
    // replacements.
    EXPECT_EQ(RegexReplace(L"a1b22", L"\\d", L"<$0>"), L"a<1>b<2><2>");
    // The replacement is a format in which two backslashes stand for one, so three matches give
    // three backslashes.
    EXPECT_EQ(RegexReplace(L"aaa", L"a", L"\\\\"), L"\\\\\\");
    EXPECT_EQ(RegexReplace(L"Aa", L"a", L"x"), L"Ax");  // case-sensitive
    // "(" does not compile, and the text comes back unchanged.
    EXPECT_EQ(RegexReplace(L"keep", L"(", L"x"), L"keep");
}

// Random and mutated masks, in every mode: building and searching never
// throws or hangs.
TEST(MaskRegex, FuzzLoop)
{
    const std::wstring alphabet = L"ab*?#@ \t\u00a0\\[](){}^$.|+-%xW\u00e9";
    const std::wstring texts[] = {L"", L"Wall 12", L"a\\b*c?", L"(x) [y] {z}", L"\u00c9t\u00e9 \u00a0#"};
    std::mt19937 random(4242);
    for (int i = 0; i < 3000; ++i) {
        std::wstring mask;
        std::size_t length = random() % 12;
        for (std::size_t k = 0; k < length; ++k)
            mask += alphabet[random() % alphabet.size()];
        bool caseSensitive = random() % 2, wholeWord = random() % 2, isRegex = random() % 4 == 0;
        // Gives 0 to 4, one more than the modes the other tests use.
        int mode = static_cast<int>(random() % 5);
        std::unique_ptr<MaskRegex> expression;
        // A throw would leave the pointer null, and the searches below dereference it, so the test
        // must stop here.
        ASSERT_NO_THROW(expression = MakeMaskRegex(mask, caseSensitive, wholeWord, isRegex, mode))
            << Narrow(mask);
        for (const auto& text : texts)
            EXPECT_NO_THROW(Finds(*expression, text)) << Narrow(mask);
    }
}

}  // namespace
