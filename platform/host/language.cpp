/*
 * Turns the text of a language file into a key-to-text map and answers lookups from it. Load reads
 * a whole file and hands it to Parse, which splits it into lines and adds to the texts already
 * held. Text answers pointers into the maps, so the object has to outlive their use.
 */
#include "platform/host/language.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/utf8.h"

namespace teskar {

bool Language::Load(const std::string& path)
{
    // A folder opens as a stream on this system, and reads as empty.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    return true;
}

namespace {

std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both characters of an escape are consumed, so a double backslash before "n" gives a
        // backslash and an "n", not a line break. Any other backslash, or one at the very end,
        // stays as written.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'n' || next == '\\') {
                out += next == 'n' ? '\n' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

void Language::Parse(const std::string& text)
{
    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The first "=" splits the line, and only the key is trimmed: "a = b=c" gives key "a" and
        // text " b=c".
        std::string key(Trim(line.substr(0, equals)));
        if (key.empty())
            continue;
        texts_[key] = win::FromUtf8(Unescape(line.substr(equals + 1)));
    }
}

const wchar_t* Language::Text(const std::string& key)
{
    if (auto found = texts_.find(key); found != texts_.end())
        return found->second.c_str();
    // Unknown keys get their own map, so Has and Size do not count them; map entries stay put as
    // others are added.
    auto [entry, added] = unknown_.try_emplace(key);
    if (added)
        entry->second = win::FromUtf8(key);
    return entry->second.c_str();
}

bool Language::Has(const std::string& key) const
{
    return texts_.count(key) != 0;
}

} // namespace teskar
