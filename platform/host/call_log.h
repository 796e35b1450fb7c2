// The record of every host function call: its name and its arguments as
// texts, in call order, so tests and scripts can see what a plugin asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace teskar {

struct Call {
    std::string name;
    std::vector<std::string> args;

    // "name(arg, arg)"
    std::string Text() const;
};

class CallLog {
public:
    void Add(std::string name, std::vector<std::string> args);
    const std::vector<Call>& Calls() const { return calls_; }
    // The calls of one function, in order.
    std::vector<Call> Named(std::string_view name) const;
    std::size_t Count(std::string_view name) const;
    // The names of all calls, in order.
    std::vector<std::string> Names() const;
    void Clear() { calls_.clear(); }
    // One line per call.
    std::string Dump() const;

private:
    std::vector<Call> calls_;
};

// Argument texts: numbers as written in C, texts quoted (UTF-8), a null
// text or buffer as null, a buffer as "buffer".
std::string Arg(std::int32_t value);
std::string Arg(std::uint32_t value);
std::string Arg(std::uint64_t value);
std::string Arg(std::uint8_t value);
std::string Arg(double value);
std::string Arg(const wchar_t* text);
std::string Arg(const char* text);
std::string Arg(const void* buffer);
std::string Arg(void (*callback)());

} // namespace teskar
