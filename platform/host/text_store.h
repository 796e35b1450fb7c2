// Texts at stable addresses: every text stored here keeps its address until
// the store is destroyed, so records can point at it. Equal texts share one copy.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace teskar {

class TextStore {
public:
    // A stable copy of a wide text.
    const wchar_t* Wide(std::wstring_view text);
    // A stable copy of a narrow text.
    const char* Narrow(std::string_view text);

private:
    std::deque<std::wstring> wide_;
    std::unordered_map<std::wstring_view, const wchar_t*> wideIndex_;
    std::deque<std::string> narrow_;
    std::unordered_map<std::string_view, const char*> narrowIndex_;
};

} // namespace teskar
