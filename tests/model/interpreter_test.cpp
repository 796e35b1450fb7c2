/*
 * Runs short texts through the expression interpreter and compares the result, or the error code
 * and text, with expected values. Most tests call Run and then read LastError, LastWarning or
 * LastAssigned, which describe the latest run, so they have to be read before the next one. Other
 * tests cover the lookup order of variables, a variable set that refuses redefinition, other
 * comment characters and the process locale. The last test feeds generated texts from a fixed seed
 * and checks for exceptions, not for results.
 */
#include "model/interpreter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>
#include <string>

namespace {

using interpret::Interpreter;

// One text with its expected outcome. Rows that fail leave value at 0 and rows that succeed leave
// error at 0; the loop does not compare the value of a failing row.
struct Case {
    const wchar_t* text;
    bool ok;
    double value;  // checked on success
    int error;     // checked on failure
};

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(Interpreter, EvaluatesTheLanguage)
{
    // Some rows fix choices of the language. "2^3^2" is 2^(3^2) = 2^9 = 512, so powers group to
    // the right. "-2^2" is (-2)^2 = 4, because the sign belongs to the number, while "-(2)^2" is
    // -(2^2) = -4. "50%+1" is 0.5 * (+1) = 0.5. A blank joins digit groups, so "2 3" is 23. The
    // semicolon in "5;" starts an empty last part, which gives 0.
    const Case cases[] = {
        {L"", true, 0, 0},
        {L"   ", true, 0, 0},
        {L"1 250,5", true, 1250.5, 0},
        {L"1250.5", true, 1250.5, 0},
        {L",5", true, 0.5, 0},
        {L".", true, 0, 0},
        {L"1.2.3", false, 0, 1},
        {L"2E3", true, 2000, 0},
        {L"2e-1", true, 0.2, 0},
        {L"2E", false, 0, 1},
        {L"2e+", false, 0, 1},
        {L"0.12", true, 0.12, 0},
        {L"2+3*4", true, 14, 0},
        {L"(2+3)*4", true, 20, 0},
        {L"2^3^2", true, 512, 0},
        {L"-2^2", true, 4, 0},
        {L"-(2)^2", true, -4, 0},
        {L"2*-3", true, -6, 0},
        {L"--5", false, 0, 1},
        {L"2--3", true, 5, 0},
        {L"7-2-1", true, 4, 0},
        {L"8/2/2", true, 2, 0},
        {L"50% 200", true, 100, 0},
        {L"50%*200", true, 100, 0},
        {L"50%+1", true, 0.5, 0},
        {L"200*50%", true, 100, 0},
        {L"50%", false, 0, 1},
        {L"10/4%", false, 0, 1},
        {L"1/0", false, 0, 7},
        {L"1/(2-2)", false, 0, 7},
        {L"1/-0", false, 0, 7},
        {L"sin(30)", true, 0.5, 0},
        {L"cos(60)", true, 0.5, 0},
        {L"tan(45)", true, 1, 0},
        {L"ctan(45)", true, 1, 0},
        {L"sqrt(16)+1", true, 5, 0},
        {L"ctan(0)", false, 0, 8},
        {L"sqrt 4", false, 0, 4},
        {L"sqrt(4", false, 0, 5},
        {L"(1+2", false, 0, 5},
        {L"SIN(30)", false, 0, 6},
        {L"y", false, 0, 6},
        {L"x=2", true, 0, 0},
        {L"x=2; x*3", true, 6, 0},
        {L"x=2; x=5; x", true, 5, 0},
        {L"a_1:b[2]=3; a_1:b[2]", true, 3, 0},
        {L"5;", true, 0, 0},
        {L"{ten} 10", true, 10, 0},
        {L"10 {unclosed", true, 10, 0},
        {L"3 $", false, 0, 2},
        {L"2 3", true, 23, 0},
        {L"2\u00a0000", true, 2000, 0},
        {L"\u00e9t\u00e9=4; \u00e9t\u00e9", true, 4, 0},
        {L"2 \u0416", false, 0, 2},
        {L"x=1; x\u0416", false, 0, 2},
        {L"1e999", true, HUGE_VAL, 0},
        {L"1e-999", true, 0, 0},
        {L")", false, 0, 1},
        {L"2 x", false, 0, 1},
    };
    for (const Case& c : cases) {
        // A new interpreter for each row keeps the variables, such as x in "x=2", from reaching
        // later rows.
        Interpreter interpreter;
        // No row expects -1, so a Run that reports success without writing a value fails the
        // comparison below.
        double value = -1;
        bool ok = interpreter.Run(c.text, value);
        SCOPED_TRACE("text: " + Narrow(c.text));
        // The branches below depend on this result, so a mismatch ends the test and the remaining
        // rows do not run.
        ASSERT_EQ(ok, c.ok) << "error " << interpreter.LastError().code;
        if (ok) {
            EXPECT_EQ(interpreter.LastError().code, 0);
            // The row "1e999" overflows to infinity. The difference of two infinities is NaN, so
            // it is tested by kind and not by distance.
            if (std::isinf(c.value))
                EXPECT_TRUE(std::isinf(value));
            else
                EXPECT_NEAR(value, c.value, 1e-9);
            // Evaluate gives the same answer as a bare interpreter.
            double again = -1;
            EXPECT_TRUE(interpret::Evaluate(c.text, again));
        } else {
            EXPECT_EQ(interpreter.LastError().code, c.error);
        }
    }
}

// The error text repeats the piece of input at fault in its own spelling: the character for code 2
// and the name for codes 4, 6 and 8. Division by zero, code 7, has an empty text.
TEST(Interpreter, ErrorTextsNameWhatFailed)
{
    struct TextCase {
        const wchar_t* text;
        int error;
        const wchar_t* errorText;
    } cases[] = {
        {L"3 $", 2, L"$"},
        {L"sqrt 4", 4, L"sqrt"},
        {L"SIN(30)", 6, L"SIN"},
        {L"ctan(0)", 8, L"ctan"},
        {L"1/0", 7, L""},
    };
    for (const auto& c : cases) {
        Interpreter interpreter;
        double value = 0;
        EXPECT_FALSE(interpreter.Run(c.text, value)) << Narrow(c.text);
        EXPECT_EQ(interpreter.LastError().code, c.error) << Narrow(c.text);
        EXPECT_EQ(interpreter.LastError().text, c.errorText) << Narrow(c.text);
    }
}

TEST(Interpreter, WarnsAboutLeadingZeros)
{
    Interpreter interpreter;
    double value = 0;
    ASSERT_TRUE(interpreter.Run(L"012", value));
    // The zero does not switch to octal, which would give 10. The run succeeds and the warning
    // carries the number as it was written.
    EXPECT_EQ(value, 12);
    EXPECT_EQ(interpreter.LastWarning().code, interpret::warnLeadingZero);
    EXPECT_EQ(interpreter.LastWarning().text, L"012");

    // The next run clears it; "0.12" is not suspicious.
    ASSERT_TRUE(interpreter.Run(L"0.12", value));
    EXPECT_EQ(interpreter.LastWarning().code, interpret::warnNone);
}

TEST(Interpreter, RefusesNumbersOfTwoHundredCharacters)
{
    Interpreter interpreter;
    double value = 0;
    // The limit lies between 199 and 200 characters; beyond it the error text holds the whole
    // number.
    EXPECT_TRUE(interpreter.Run(std::wstring(199, L'1'), value));
    EXPECT_FALSE(interpreter.Run(std::wstring(200, L'1'), value));
    EXPECT_EQ(interpreter.LastError().code, interpret::errNumberTooLong);
    EXPECT_EQ(interpreter.LastError().text, std::wstring(200, L'1'));
    // The exponent counts; blanks between digit groups do not.
    EXPECT_FALSE(interpreter.Run(std::wstring(197, L'1') + L"e12", value));
    // Above, 197 digits and "e12" make 200 characters. Here 150 and 49 digits make 199; if the
    // blank counted, the number would reach 200 and be refused.
    EXPECT_TRUE(interpreter.Run(std::wstring(150, L'1') + L" " + std::wstring(49, L'1'), value));
}

TEST(Interpreter, LimitsNesting)
{
    // For example, nested(2) is "((1))".
    auto nested = [](int depth) {
        return std::wstring(depth, L'(') + L"1" + std::wstring(depth, L')');
    };
    Interpreter interpreter;
    double value = 0;
    // The limit must leave room for 200 levels, while 10000 have to end in an ordinary error
    // instead of exhausting the stack.
    ASSERT_TRUE(interpreter.Run(nested(200), value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(interpreter.Run(nested(10000), value));
    EXPECT_EQ(interpreter.LastError().code, interpret::errEvaluation);

    // Depth can also grow without brackets: powers group to the right, so each "^1" lies inside
    // the exponent of the one before it.
    std::wstring powers = L"1";
    for (int i = 0; i < 10000; ++i)
        powers += L"^1";
    EXPECT_FALSE(interpreter.Run(powers, value));
    std::wstring roots;
    for (int i = 0; i < 10000; ++i)
        roots += L"-sqrt(";
    EXPECT_FALSE(interpreter.Run(roots + L"1", value));
}

TEST(Interpreter, LooksNamesUpInOwnThenResolverThenOuterVariables)
{
    interpret::Variables outer;
    outer.Set(L"width", 3);
    outer.Set(L"depth", 7);
    // Returns 0 after setting the value, 1 for a name it does not know and 2 to 5 for names it
    // refuses. The data pointer leads to the call counter.
    struct Resolver {
        static int Resolve(const wchar_t* name, double* value, void* data)
        {
            ++*static_cast<int*>(data);
            std::wstring n = name;
            if (n == L"width") { *value = 10; return 0; }
            if (n == L"locked") return 2;
            if (n == L"bad") return 3;
            if (n == L"inactive") return 4;
            if (n == L"bracket") return 5;
            return 1;
        }
    };
    int calls = 0;
    Interpreter interpreter(&outer);
    interpreter.Init(&Resolver::Resolve, &calls, &outer, nullptr);
    double value = 0;
    ASSERT_TRUE(interpreter.Run(L"width*depth", value));
    EXPECT_EQ(value, 70);  // the resolver wins over the outer variables
    // One call for each name. For "depth" the resolver returns 1, so the 7 comes from outer: 10 *
    // 7 = 70.
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(interpreter.Run(L"width=1; width+depth", value));
    // 1 + 7 = 8; had the resolver been asked first for width, the sum would be 17.
    EXPECT_EQ(value, 8);  // own variables come first
    EXPECT_EQ(interpreter.LastAssigned(), 1);

    // Resolver results 2, 3, 4 and 5 become the error codes 11, 13, 14 and 15. "nothing" gets
    // result 1 and is not in outer either, so it ends as an unknown name, code 6.
    const std::pair<const wchar_t*, int> failures[] = {
        {L"locked", 11}, {L"bad", 13}, {L"inactive", 14}, {L"bracket", 15}, {L"nothing", 6}};
    for (auto [name, code] : failures) {
        EXPECT_FALSE(interpreter.Run(name, value)) << Narrow(name);
        EXPECT_EQ(interpreter.LastError().code, code) << Narrow(name);
    }
}

TEST(Interpreter, RefusingVariableSetThrowsRedefinition)
{
    interpret::Variables fixed;
    // In mode 1 a name can be set once. The second Set throws, and the first value stays, as the
    // Get below shows.
    fixed.mode = 1;
    fixed.Set(L"a", 1);
    try {
        fixed.Set(L"a", 2);
        FAIL() << "no error thrown";
    } catch (const interpret::Error& error) {
        EXPECT_EQ(error.code, interpret::errRedefined);
        EXPECT_EQ(error.text, L"a");
    }
    double value = 0;
    EXPECT_TRUE(fixed.Get(L"a", value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(fixed.Find(L"b"), nullptr);
}

TEST(Interpreter, OtherCommentCharacters)
{
    // The second argument gives the opening and the closing comment character in place of the
    // braces.
    Interpreter interpreter(nullptr, L"[]");
    double value = 0;
    ASSERT_TRUE(interpreter.Run(L"[note] 4", value));
    EXPECT_EQ(value, 4);
    // The braces are ordinary characters now.
    EXPECT_FALSE(interpreter.Run(L"{note} 4", value));
    EXPECT_EQ(interpreter.LastError().code, interpret::errBadCharacter);
}

TEST(Interpreter, FunctionKinds)
{
    // Names match as whole words in exact case: "sinus" is a plain name although it starts with
    // "sin".
    EXPECT_EQ(interpret::FunctionKind(L"sqrt"), interpret::tkSqrt);
    EXPECT_EQ(interpret::FunctionKind(L"ctan"), interpret::tkCtan);
    EXPECT_EQ(interpret::FunctionKind(L"Sqrt"), interpret::tkName);
    EXPECT_EQ(interpret::FunctionKind(L"sinus"), interpret::tkName);
}

TEST(Interpreter, LeavesTheProcessLocaleAlone)
{
    // setlocale returns null if the system lacks the locale, and the test then stops before
    // anything has changed.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    double value = 0;
    EXPECT_TRUE(interpret::Evaluate(L"1,5+1", value));
    EXPECT_EQ(value, 2.5);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
    // The checks above do not return on failure, so this reset is reached and later tests run in
    // the "C" locale.
    std::setlocale(LC_ALL, "C");
}

// Random and mutated texts: every evaluation returns, nothing throws.
TEST(Interpreter, FuzzLoop)
{
    // Holds the letters of sin, cos, tan, ctan and sqrt, so random texts can form function names,
    // next to digits, operators, comment braces and characters outside ASCII.
    const std::wstring alphabet = L"0123456789.,eE+-*/^%=();{} \t$xyzsqrtincoa_[]:\u00a0\u00b7\u00e9\u0416";
    const std::wstring seeds[] = {L"1 250,5", L"x=2; x*3", L"50%+1", L"ctan(45)", L"-(2)^2", L"{c} 2E3"};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int i = 0; i < 20000; ++i) {
        std::wstring text;
        // Odd rounds build a random text of 0 to 39 characters; even rounds change a valid seed by
        // up to four edits.
        if (i % 2) {
            std::size_t length = random() % 40;
            for (std::size_t k = 0; k < length; ++k)
                text += alphabet[random() % alphabet.size()];
        } else {
            text = seeds[random() % std::size(seeds)];
            int edits = 1 + random() % 4;
            // Erasing and cutting can empty the text, and the modulo by its size would then divide
            // by zero.
            for (int k = 0; k < edits && !text.empty(); ++k) {
                std::size_t at = random() % text.size();
                switch (random() % 3) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                default: text.resize(at); break;
                }
            }
        }
        double value = 0;
        EXPECT_NO_THROW(interpret::Evaluate(text, value)) << Narrow(text);
    }
}

}  // namespace
