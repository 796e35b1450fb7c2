// Line layout of DrawTextW (internal to the GDI stand-in): breaks a text into
// lines the way Windows does, one line at a time, measuring each character
// about once, so that the work is linear in the text and nothing but the
// current line is held.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace win {

// Work done by every layout so far: characters measured and lines kept for
// drawing (read by tests of the layout's bounds).
struct TextLayoutStats {
    std::size_t measured = 0;
    std::size_t kept = 0;
};
TextLayoutStats& text_layout_stats();

// Fractional advances of characters and words in one font. A short word is
// measured whole (kerning and ligatures count); a long one by its characters.
class TextAdvances {
public:
    explicit TextAdvances(const QFont& font);
    double of_char(wchar_t c);
    double of_word(std::wstring_view word);
    // The width of a run of text: its words and blanks.
    double of_text(std::wstring_view text);
    // How many characters of text fit in width, starting at x (at least one
    // when first is set), up to the first blank when to_blank is set; x
    // becomes the end of what fits.
    std::size_t fitting(std::wstring_view text, double& x, double width, bool first, bool to_blank = false);

private:
    QFontMetricsF metrics_;
    std::unordered_map<wchar_t, double> chars_;
    std::unordered_map<std::wstring_view, double> words_;
};

// One line: a run of the text and, when the layout knew it, its width.
struct TextLine {
    std::size_t start = 0;
    std::size_t length = 0;
    double width = -1;  // -1: not measured
};

// Breaks a text into lines: at line feeds and carriage returns (a CR LF pair
// is one break) unless single_line; with word_break also between words where
// a line would be wider than width. A word wider than the line stays whole
// unless edit_control, which breaks it at the character that does not fit.
class LineBreaker {
public:
    LineBreaker(std::wstring_view text, int width, bool word_break, bool edit_control, bool single_line,
                TextAdvances& advances);
    // The next line; false after the last one.
    bool next(TextLine& line);

private:
    void break_words(std::size_t end, TextLine& line);

    std::wstring_view text_;
    int width_;
    bool word_break_;
    bool edit_control_;
    bool single_line_;
    TextAdvances& advances_;
    std::size_t pos_ = 0;
    std::size_t paragraph_end_ = 0;
    bool in_paragraph_ = false;
    bool done_ = false;
};

} // namespace win
