/*
 * Interns texts: each call looks up an index of views and, on a miss, appends a copy that the
 * index then points into.
 */
#include "platform/host/text_store.h"

namespace teskar {

const wchar_t* TextStore::Wide(std::wstring_view text)
{
    if (auto found = wideIndex_.find(text); found != wideIndex_.end())
        return found->second;
    const std::wstring& stored = wide_.emplace_back(text);
    // The key views the stored copy, not the caller's text, which may die first; appending to a
    // deque moves no element.
    wideIndex_.emplace(std::wstring_view(stored), stored.c_str());
    return stored.c_str();
}

const char* TextStore::Narrow(std::string_view text)
{
    if (auto found = narrowIndex_.find(text); found != narrowIndex_.end())
        return found->second;
    const std::string& stored = narrow_.emplace_back(text);
    narrowIndex_.emplace(std::string_view(stored), stored.c_str());
    return stored.c_str();
}

} // namespace teskar
