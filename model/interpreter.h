// The expression calculator: turns a value text such as "1 250,5", "2*x"
// or "50% 200" into a number. Each call of Evaluate builds a fresh
// interpreter, so nothing carries over from one text to the next.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace interpret {

// Token kinds, in the order the tokenizer numbers them.
enum TokenKind : int {
    tkSqrt = 0,
    tkSin = 1,
    tkCos = 2,
    tkTan = 3,
    tkCtan = 4,
    tkName = 5,
    tkNumber = 6,
    tkPlus = 7,
    tkMinus = 8,
    tkMultiply = 9,
    tkDivide = 10,
    tkPower = 11,
    tkPercent = 12,
    tkAssign = 13,
    tkOpen = 14,
    tkClose = 15,
    tkSemicolon = 16,
    tkEnd = 17,
};

// Error codes recorded by the interpreter (0 = no error).
enum ErrorCode : int {
    errNone = 0,
    errSyntax = 1,
    errBadCharacter = 2,
    errUnknownFunction = 3,  // reserved, never recorded
    errFunctionNeedsParenthesis = 4,
    errMissingParenthesis = 5,
    errUndefinedVariable = 6,
    errZeroDivisor = 7,
    errInvalidArgument = 8,
    errEvaluation = 9,
    errRedefined = 10,
    errLocked = 11,
    errNumberTooLong = 12,
    errInvalidReference = 13,
    errInactiveReference = 14,
    errMissingBracket = 15,
};

// Warning codes (0 = none).
enum WarningCode : int {
    warnNone = 0,
    warnLeadingZero = 1,
};

// One token of the text: functions and names carry their name, numbers their value.
struct Token {
    int kind = tkEnd;
    std::wstring text;
    double number = 0.0;
};

// A recorded (or thrown) failure: its code and the text it concerns.
struct Error {
    int code = errNone;
    std::wstring text;
    std::int32_t word1 = 0;
    std::int32_t word2 = 0;
};

// A suspicious but accepted input, such as a number with a leading zero.
struct Warning {
    int code = warnNone;
    std::wstring text;
};

// One named value.
struct Variable {
    double value = 0.0;
    std::wstring name;
};

// A set of variables by name (ordinal, case-sensitive).
class Variables {
public:
    // Mode 1 refuses to assign a variable that exists already.
    std::uint8_t mode = 0;
    std::map<std::wstring, Variable> items;

    // Assigns a variable; throws Error 10 when the mode refuses a redefinition.
    void Set(const std::wstring& name, double value);
    // Reads a variable; false when it does not exist.
    bool Get(const std::wstring& name, double& value) const;
    // The stored value of a variable, or none.
    double* Find(const std::wstring& name);
};

// Asked for names that are not among the interpreter's own variables.
// Answers 0 when it put the value into the place; 2, 3, 4 and 5 report
// errors 11, 13, 14 and 15; any other answer means it does not know the name.
using NameResolver = int (*)(const wchar_t* name, double* value, void* userData);

// The default comment characters: "{" opens a comment, "}" closes it.
extern const wchar_t* const DefaultCommentChars;

// The token kind of a name: 0 to 4 for exactly "sqrt", "sin", "cos", "tan", "ctan", else 5.
int FunctionKind(const std::wstring& name);

// Evaluates a text; true on success, with its value. On failure the value is not meaningful.
bool Evaluate(const std::wstring& text, double& value);

// The recursive-descent interpreter behind Evaluate.
class Interpreter {
public:
    // Deepest nesting of parentheses, powers and function calls that is evaluated.
    static constexpr int MaxNesting = 256;
    // A number text reaching this many characters is refused.
    static constexpr std::size_t MaxNumberLength = 200;

    explicit Interpreter(Variables* outer = nullptr, const wchar_t* commentChars = DefaultCommentChars);
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Resets the settings: angle factor, group separator, comment characters,
    // the name resolver and the outer variables. Never touches the process locale.
    void Init(NameResolver resolver, void* userData, Variables* outer, const wchar_t* commentChars);

    // Evaluates a text; true when no error was recorded.
    bool Run(const std::wstring& text, double& value);

    // Assigns one of the interpreter's own variables.
    void SetVariable(const std::wstring& name, double value);

    // The error and warning recorded by the last Run.
    const Error& LastError() const { return m_error; }
    const Warning& LastWarning() const { return m_warning; }
    // The value of the last assignment of the last Run.
    double LastAssigned() const { return m_lastAssigned; }
    // The interpreter's own variables.
    Variables& OwnVariables() { return m_variables; }

    // Every trigonometric argument is multiplied by this before conversion from degrees.
    double angleFactor = 1.0;
    // A character that may stand between the digit groups of a number.
    wchar_t groupSeparator = L' ';

private:
    bool NextToken();
    void PushBack();
    bool ReadNumber();
    void ReadName();
    void Record(int code, const std::wstring& text = std::wstring());

    double Statements();
    double Statement();
    double Expression();
    double Term();
    double Power();
    double Group();
    double Primary();
    double Function();
    double NameValue(const std::wstring& name);

    wchar_t At(std::size_t pos) const { return pos < m_text.size() ? m_text[pos] : L'\0'; }

    Token m_token;
    Token m_pushed;
    bool m_hasPushed = false;
    std::wstring m_text;
    std::size_t m_pos = 0;
    wchar_t m_commentOpen = L'{';
    wchar_t m_commentClose = L'}';
    Error m_error;
    Warning m_warning;
    Variables m_variables;
    Variables* m_outer = nullptr;
    NameResolver m_resolver = nullptr;
    void* m_userData = nullptr;
    double m_lastAssigned = 0.0;
    int m_depth = 0;
};

}  // namespace interpret
