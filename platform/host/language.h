// A language file of the host: one "key=text" line per text, UTF-8. Blank
// lines and lines that start with "#" are skipped; in a text, "\n" stands for
// a line break and "\\" for a backslash; a later line of a key wins.
#pragma once

#include <map>
#include <string>

namespace teskar {

class Language {
public:
    // Reads a language file; false when it cannot be opened.
    bool Load(const std::string& path);
    // Reads language text.
    void Parse(const std::string& text);

    // The text of a key, at a stable address while this language lives; a
    // key the language lacks answers the key itself.
    const wchar_t* Text(const std::string& key);
    // Whether the language has a text for the key.
    bool Has(const std::string& key) const;
    std::size_t Size() const { return texts_.size(); }

private:
    std::map<std::string, std::wstring> texts_;
    std::map<std::string, std::wstring> unknown_;
};

} // namespace teskar
