// The clipboard's text.
#pragma once

#include <string>

constexpr unsigned CF_TEXT = 1;
constexpr unsigned CF_UNICODETEXT = 13;

class TClipboard {
public:
    std::wstring AsText() const;
    void SetAsText(const std::wstring& text);
    bool HasFormat(unsigned format) const;
    void Clear();
    // Open and Close do nothing: each method above reaches Qt's clipboard by itself, so no bracket
    // is needed.
    void Open() {}
    void Close() {}
};

// The process's clipboard.
TClipboard* Clipboard();
