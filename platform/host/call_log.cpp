/*
 * Stores calls in the order they are added and turns them into text. The Arg overloads make each
 * argument a string before Add takes it, so the log holds no pointers into the caller's memory.
 * Named, Count and Names scan the whole list, and Dump joins the Text of each call.
 */
#include "platform/host/call_log.h"

#include <cstdio>

#include "platform/win/utf8.h"

namespace teskar {

std::string Call::Text() const
{
    // A call f with the arguments 1 and "a" reads f(1, "a"); without arguments it reads f().
    std::string text = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            text += ", ";
        text += args[i];
    }
    return text + ")";
}

void CallLog::Add(std::string name, std::vector<std::string> args)
{
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<Call> CallLog::Named(std::string_view name) const
{
    std::vector<Call> found;
    for (const Call& call : calls_)
        if (call.name == name)
            found.push_back(call);
    return found;
}

std::size_t CallLog::Count(std::string_view name) const
{
    std::size_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Call& call : calls_)
        count += call.name == name;
    return count;
}

std::vector<std::string> CallLog::Names() const
{
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const Call& call : calls_)
        names.push_back(call.name);
    return names;
}

std::string CallLog::Dump() const
{
    std::string text;
    for (const Call& call : calls_)
        text += call.Text() + "\n";
    return text;
}

std::string Arg(std::int32_t value) { return std::to_string(value); }
std::string Arg(std::uint32_t value) { return std::to_string(value); }
std::string Arg(std::uint64_t value) { return std::to_string(value); }
// to_string promotes the byte to int, so 7 is written as the digit 7 and not as a character.
std::string Arg(std::uint8_t value) { return std::to_string(value); }

std::string Arg(double value)
{
    char buffer[32];
    // Fifteen significant digits write 0.1 as 0.1; sign, point and exponent still fit in 32
    // characters.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

namespace {

// Puts a backslash before quotes and backslashes and writes a newline as \n, which keeps a call on
// one line of Dump.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

std::string Arg(const wchar_t* text) { return text ? Quoted(win::ToUtf8(text)) : "null"; }
std::string Arg(const char* text) { return text ? Quoted(text) : "null"; }
// The address is left out, as it would differ from run to run.
std::string Arg(const void* buffer) { return buffer ? "buffer" : "null"; }
std::string Arg(void (*callback)()) { return callback ? "callback" : "null"; }

} // namespace teskar
