/*
 * Evaluates arithmetic text with variables by recursive descent, computing values while reading
 * instead of building a tree. Run resets the reading state and calls Statements; control then
 * passes down through Expression, Term, Power, Group and Primary, from the weakest binding to the
 * strongest. They share m_token as the current token, and each leaves it on the first token it did
 * not use. Most errors are only recorded while parsing goes on with 0; a few are thrown and caught
 * in Run. Variables outlive a run, so later texts can use them.
 */
#include "model/interpreter.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <new>
#include <numbers>

namespace interpret {

const wchar_t* const DefaultCommentChars = L"{}";

namespace {

bool IsBlank(wchar_t c)
{
    switch (c) {
    case L'\t': case L'\n': case L'\v': case L'\f': case L'\r': case L' ':
    // The no-break space and the middle dot count as blanks too.
    case 0x00A0: case 0x00B7:
        return true;
    default:
        return false;
    }
}

bool IsLetter(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'))
        return true;
    // The upper half of Latin-1 counts as letters, signs such as the degree sign included, except
    // for the two characters IsBlank takes.
    return c >= 0x0080 && c <= 0x00FF && c != 0x00A0 && c != 0x00B7;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Converts a collected number text ("." as decimal point) without looking at
// the process locale. A text without digits, such as a lone ".", gives 0.
double NumberFromText(const std::wstring& text)
{
    std::string narrow(text.begin(), text.end());
    double value = 0.0;
    auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // As the C run time does: overflow gives infinity, underflow zero.
        auto e = narrow.find_first_of("eE");
        bool negativeExponent = e != std::string::npos && e + 1 < narrow.size() && narrow[e + 1] == '-';
        return negativeExponent ? 0.0 : HUGE_VAL;
    }
    if (ec != std::errc())
        return 0.0;
    return value;
}

// Limits the recursion of the grammar; a deeper text fails instead of
// exhausting the stack.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth)
    {
        if (++m_depth > Interpreter::MaxNesting) {
            // Undone by hand, because the destructor does not run for an object whose constructor
            // throws.
            --m_depth;
            throw Error{errEvaluation, std::wstring(), 0, 0};
        }
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

}  // namespace

void Variables::Set(const std::wstring& name, double value)
{
    auto it = items.find(name);
    if (it != items.end()) {
        // In mode 1 a name can be given a value only once.
        if (mode == 1)
            throw Error{errRedefined, name, 0, 0};
        it->second.value = value;
        return;
    }
    items.emplace(name, Variable{value, name});
}

bool Variables::Get(const std::wstring& name, double& value) const
{
    auto it = items.find(name);
    if (it == items.end())
        return false;
    value = it->second.value;
    return true;
}

double* Variables::Find(const std::wstring& name)
{
    auto it = items.find(name);
    return it == items.end() ? nullptr : &it->second.value;
}

// The comparison is case-sensitive: "Sin" is an ordinary name.
int FunctionKind(const std::wstring& name)
{
    if (name == L"sqrt") return tkSqrt;
    if (name == L"sin") return tkSin;
    if (name == L"cos") return tkCos;
    if (name == L"tan") return tkTan;
    if (name == L"ctan") return tkCtan;
    return tkName;
}

bool Evaluate(const std::wstring& text, double& value)
{
    Interpreter interpreter;
    return interpreter.Run(text, value);
}

Interpreter::Interpreter(Variables* outer, const wchar_t* commentChars)
{
    Init(nullptr, nullptr, outer, commentChars);
}

// Keeps the variables set so far. The outer variables and the user data are held as bare pointers,
// so they must live as long as the interpreter uses them.
void Interpreter::Init(NameResolver resolver, void* userData, Variables* outer, const wchar_t* commentChars)
{
    // With a factor of 1, angles are in degrees.
    angleFactor = 1.0;
    groupSeparator = L' ';
    // The first character opens a comment and the second closes it; a shorter text falls back to
    // braces.
    if (commentChars && std::wcslen(commentChars) >= 2) {
        m_commentOpen = commentChars[0];
        m_commentClose = commentChars[1];
    } else {
        m_commentOpen = L'{';
        m_commentClose = L'}';
    }
    m_resolver = resolver;
    m_userData = userData;
    m_outer = outer;
}

void Interpreter::SetVariable(const std::wstring& name, double value)
{
    // Throws when the name may not be redefined. Within Run this becomes the run's error; a call
    // from elsewhere has to catch it.
    m_variables.Set(name, value);
}

bool Interpreter::Run(const std::wstring& text, double& value)
{
    m_lastAssigned = 0.0;
    m_error = Error();
    m_warning = Warning();
    value = 0.0;
    // An empty text is a success with the value 0.
    if (text.empty())
        return true;
    m_text = text;
    m_pos = 0;
    // A failed run can leave a token pushed back, which must not leak into the next text.
    m_hasPushed = false;
    m_token = Token();
    m_depth = 0;
    try {
        value = Statements();
    } catch (const Error& error) {
        m_error = error;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        m_error = Error{errEvaluation, std::wstring(), 0, 0};
    }
    return m_error.code == errNone;
}

// Does not stop the parse, and a later error replaces an earlier one.
void Interpreter::Record(int code, const std::wstring& text)
{
    m_error = Error{code, text, 0, 0};
}

// There is room for one token. The caller puts another token into m_token afterwards, and the next
// NextToken returns the saved one before reading on.
void Interpreter::PushBack()
{
    m_pushed = m_token;
    m_hasPushed = true;
}

// Reads the next token into m_token. On failure the error is recorded, the
// current token stays as it was and the read position has moved on, so that
// no caller can loop on the same bad character.
bool Interpreter::NextToken()
{
    if (m_hasPushed) {
        m_token = std::move(m_pushed);
        m_hasPushed = false;
        return true;
    }
    for (;;) {
        wchar_t c = At(m_pos);
        if (IsBlank(c)) {
            ++m_pos;
        } else if (c != L'\0' && c == m_commentOpen) {
            // Comments do not nest: the first closing character ends them, and an unclosed one
            // runs to the end of the text.
            auto close = m_text.find(m_commentClose, m_pos + 1);
            m_pos = close == std::wstring::npos ? m_text.size() : close + 1;
        } else {
            break;
        }
    }
    wchar_t c = At(m_pos);
    if (IsLetter(c)) {
        ReadName();
        return true;
    }
    // A number may start with its separator, and a comma serves as well as a point.
    if (IsDigit(c) || c == L'.' || c == L',')
        return ReadNumber();

    int kind = -1;
    switch (c) {
    case L'+': kind = tkPlus; break;
    case L'-': kind = tkMinus; break;
    case L'*': kind = tkMultiply; break;
    case L'/': kind = tkDivide; break;
    case L'^': kind = tkPower; break;
    case L'%': kind = tkPercent; break;
    case L'=': kind = tkAssign; break;
    case L'(': kind = tkOpen; break;
    case L')': kind = tkClose; break;
    case L';': kind = tkSemicolon; break;
    case L'\0':
        // The position stays where it is, so further calls keep giving the end token.
        m_token = Token();
        return true;
    default:
        Record(errBadCharacter, std::wstring(1, c));
        ++m_pos;
        return false;
    }
    m_token = Token{kind, std::wstring(), 0.0};
    ++m_pos;
    return true;
}

void Interpreter::ReadName()
{
    std::wstring name;
    for (;;) {
        wchar_t c = At(m_pos);
        // A closing bracket belongs to the name and ends it at once: "a[1]b" gives the name "a[1]"
        // and then "b".
        if (c == L']') {
            name += c;
            ++m_pos;
            break;
        }
        if (!(IsLetter(c) || IsDigit(c) || c == L'_' || c == L'[' || c == L':'))
            break;
        name += c;
        ++m_pos;
    }
    m_token = Token{FunctionKind(name), name, 0.0};
}

bool Interpreter::ReadNumber()
{
    std::wstring digits;
    bool point = false;
    auto take = [&](wchar_t c) {
        digits += c;
        ++m_pos;
        // The limit counts the point and the exponent part too, and reaching it already fails.
        if (digits.size() >= MaxNumberLength) {
            Record(errNumberTooLong, digits);
            return false;
        }
        return true;
    };
    for (;;) {
        wchar_t c = At(m_pos);
        if (IsDigit(c)) {
            if (!take(c))
                return false;
        } else if (c == L'.' || c == L',') {
            // A second separator is an error, so "1.234,5" is not read as a grouped number.
            if (point) {
                Record(errSyntax);
                ++m_pos;
                return false;
            }
            point = true;
            if (!take(L'.'))
                return false;
        } else if (c != L'\0' && (IsBlank(c) || c == groupSeparator)) {
            ++m_pos;
        } else {
            break;
        }
    }
    wchar_t c = At(m_pos);
    if (c == L'E' || c == L'e') {
        std::size_t next = m_pos + 1;
        if (At(next) == L'+' || At(next) == L'-')
            ++next;
        // An E straight after a number must begin an exponent, so "2e" is an error and not a
        // number followed by a name.
        if (!IsDigit(At(next))) {
            Record(errSyntax);
            m_pos = next;
            return false;
        }
        while (m_pos < next) {
            if (!take(At(m_pos)))
                return false;
        }
        while (IsDigit(At(m_pos))) {
            if (!take(At(m_pos)))
                return false;
        }
    }
    // "007" is read as 7 with a warning; "0.5" gives none, as its second character is the point.
    if (digits.size() >= 2 && digits[0] == L'0' && IsDigit(digits[1]))
        m_warning = Warning{warnLeadingZero, digits};
    m_token = Token{tkNumber, std::wstring(), NumberFromText(digits)};
    return true;
}

// The value is that of the last statement: "a=2; a*3" gives 6. An empty statement counts as one,
// so "5;" gives 0.
double Interpreter::Statements()
{
    double value = 0.0;
    NextToken();
    for (;;) {
        value = Statement();
        if (m_token.kind == tkSemicolon) {
            NextToken();
            continue;
        }
        // A token left over here, such as a stray ")", fits no rule. An error already recorded is
        // kept, as it says more.
        if (m_token.kind != tkEnd && m_error.code == errNone)
            Record(errSyntax);
        return value;
    }
}

double Interpreter::Statement()
{
    if (m_token.kind == tkEnd)
        return 0.0;
    if (m_token.kind == tkName) {
        // An assignment shows only at the token after the name, so that token is read ahead. If it
        // is no "=", it is pushed back and the name becomes current again for Expression.
        Token name = m_token;
        bool read = NextToken();
        if (read && m_token.kind == tkAssign) {
            NextToken();
            double value = Expression();
            // An assignment itself yields 0; the assigned value is kept here.
            m_lastAssigned = value;
            SetVariable(name.text, value);
            return 0.0;
        }
        if (read)
            PushBack();
        m_token = std::move(name);
    }
    return Expression();
}

double Interpreter::Expression()
{
    double value = Term();
    // The loop groups from the left: 10-4-3 is 3.
    while (m_token.kind == tkPlus || m_token.kind == tkMinus) {
        int op = m_token.kind;
        NextToken();
        double right = Term();
        value = op == tkPlus ? value + right : value - right;
    }
    return value;
}

double Interpreter::Term()
{
    double value = Power();
    if (m_token.kind == tkPercent) {
        // A percentage always multiplies what follows: "50% 200" is 100.
        value *= 0.01;
        // With no "*" written, one is put in and the token just read waits behind it. An operand
        // is therefore required, and "50%" alone is a syntax error.
        if (NextToken() && m_token.kind != tkMultiply) {
            PushBack();
            m_token = Token{tkMultiply, std::wstring(), 0.0};
        }
    }
    while (m_token.kind == tkMultiply || m_token.kind == tkDivide) {
        int op = m_token.kind;
        NextToken();
        double right = Power();
        if (op == tkMultiply) {
            // A percentage on the right is taken after a multiplication only: 200*10% is 20.
            if (m_token.kind == tkPercent) {
                right *= 0.01;
                NextToken();
            }
            value *= right;
        } else {
            // Recorded as an error rather than letting the division give infinity.
            if (right == 0.0) {
                Record(errZeroDivisor);
                return 0.0;
            }
            value /= right;
        }
    }
    return value;
}

double Interpreter::Power()
{
    // Parentheses, function arguments and chained powers all recurse through here, so this one
    // guard limits the nesting of the whole grammar.
    DepthGuard guard(m_depth);
    double base = Group();
    if (m_token.kind != tkPower)
        return base;
    NextToken();
    // Recursing for the exponent groups from the right: 2^3^2 is 2^9, which is 512.
    double exponent = Power();
    return std::pow(base, exponent);
}

double Interpreter::Group()
{
    if (m_token.kind != tkOpen)
        return Primary();
    NextToken();
    double value = Expression();
    if (m_token.kind != tkClose) {
        Record(errMissingParenthesis);
        return 0.0;
    }
    NextToken();
    return value;
}

double Interpreter::Primary()
{
    switch (m_token.kind) {
    case tkMinus:
    case tkPlus: {
        bool negate = m_token.kind == tkMinus;
        NextToken();
        double value = 0.0;
        // The range test relies on the order of the token kinds, so a new kind must be placed with
        // care. A second sign is not in the range, which makes "--2" a syntax error.
        if (m_token.kind >= tkSqrt && m_token.kind <= tkNumber) {
            value = Primary();
        } else if (m_token.kind == tkOpen) {
            // Before a parenthesis the sign applies to the whole power, so -(2)^2 is -4; before a
            // number it belongs to the number, so -2^2 is 4.
            value = Power();
        } else {
            Record(errSyntax);
            return 0.0;
        }
        // Zero is not negated, so that no negative zero arises.
        return negate && value != 0.0 ? -value : value;
    }
    case tkNumber: {
        double value = m_token.number;
        NextToken();
        return value;
    }
    case tkSqrt:
    case tkSin:
    case tkCos:
    case tkTan:
    case tkCtan:
        return Function();
    case tkName: {
        // Looked up before the next token is read, because the name is passed as a reference into
        // m_token.
        double value = NameValue(m_token.text);
        NextToken();
        return value;
    }
    default:
        Record(errSyntax);
        return 0.0;
    }
}

double Interpreter::Function()
{
    int function = m_token.kind;
    // Copied for the error below, since NextToken overwrites the token.
    std::wstring name = m_token.text;
    NextToken();
    if (m_token.kind != tkOpen) {
        Record(errFunctionNeedsParenthesis, name);
        return 0.0;
    }
    NextToken();
    double argument = Expression();
    if (m_token.kind != tkClose) {
        Record(errMissingParenthesis);
        return 0.0;
    }
    NextToken();
    // Returns before the conversion below, as the argument of a root is no angle.
    if (function == tkSqrt)
        return std::sqrt(argument);
    // With the factor at 1, sin(30) gives 0.5.
    double radians = argument * angleFactor * std::numbers::pi / 180.0;
    switch (function) {
    case tkSin: return std::sin(radians);
    case tkCos: return std::cos(radians);
    case tkTan: return std::tan(radians);
    default: {
        double tangent = std::tan(radians);
        // Near a multiple of 180 degrees the tangent is almost zero and the quotient would be
        // meaningless, so ctan(0) is an error.
        if (std::fabs(tangent) < 1e-12) {
            Record(errInvalidArgument, L"ctan");
            return 0.0;
        }
        return 1.0 / tangent;
    }
    }
}

// The interpreter's own variables hide the resolver's names, and those hide the outer variables.
double Interpreter::NameValue(const std::wstring& name)
{
    if (double* own = m_variables.Find(name))
        return *own;
    if (m_resolver) {
        double value = 0.0;
        // Codes 2 to 5 end the search with an error; a code not listed here means going on to the
        // outer variables.
        switch (m_resolver(name.c_str(), &value, m_userData)) {
        case 0: return value;
        case 2: Record(errLocked, name); return 0.0;
        case 3: Record(errInvalidReference, name); return 0.0;
        case 4: Record(errInactiveReference, name); return 0.0;
        case 5: Record(errMissingBracket); return 0.0;
        default: break;
        }
    }
    double value = 0.0;
    if (m_outer && m_outer->Get(name, value))
        return value;
    Record(errUndefinedVariable, name);
    return 0.0;
}

}  // namespace interpret
