#include "platform/win/text_layout.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace win {

namespace {

// Words up to this length are measured whole; longer ones character by
// character, so that no measurement costs more than a short word.
constexpr std::size_t kShapedWord = 256;
// Bound of the word-width cache; it starts over when full.
constexpr std::size_t kCachedWords = 4096;

bool is_line_end(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

int rounded(double x)
{
    return static_cast<int>(std::lround(x));
}

} // namespace

TextLayoutStats& text_layout_stats()
{
    static TextLayoutStats stats;
    return stats;
}

TextAdvances::TextAdvances(const QFont& font) : metrics_(font) {}

double TextAdvances::of_char(wchar_t c)
{
    ++text_layout_stats().measured;
    if (auto it = chars_.find(c); it != chars_.end())
        return it->second;
    const double advance = metrics_.horizontalAdvance(QString::fromWCharArray(&c, 1));
    chars_.emplace(c, advance);
    return advance;
}

double TextAdvances::of_word(std::wstring_view word)
{
    if (word.size() > kShapedWord) {
        double x = 0;
        for (wchar_t c : word)
            x += of_char(c);
        return x;
    }
    text_layout_stats().measured += word.size();
    if (auto it = words_.find(word); it != words_.end())
        return it->second;
    const double width =
        metrics_.horizontalAdvance(QString::fromWCharArray(word.data(), static_cast<qsizetype>(word.size())));
    if (words_.size() >= kCachedWords)
        words_.clear();
    words_.emplace(word, width);
    return width;
}

double TextAdvances::of_text(std::wstring_view text)
{
    double x = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == L' ') {
            x += of_char(L' ');
            ++i;
            continue;
        }
        std::size_t end = text.find(L' ', i);
        if (end == std::wstring_view::npos)
            end = text.size();
        x += of_word(text.substr(i, end - i));
        i = end;
    }
    return x;
}

std::size_t TextAdvances::fitting(std::wstring_view text, double& x, double width, bool first, bool to_blank)
{
    std::size_t n = 0;
    while (n < text.size() && !(to_blank && text[n] == L' ')) {
        const double next = x + of_char(text[n]);
        if (rounded(next) > width && !(first && n == 0))
            break;
        x = next;
        ++n;
    }
    return n;
}

LineBreaker::LineBreaker(std::wstring_view text, int width, bool word_break, bool edit_control, bool single_line,
                         TextAdvances& advances)
    : text_(text),
      width_(width),
      word_break_(word_break && !single_line),
      edit_control_(edit_control),
      single_line_(single_line),
      advances_(advances)
{
}

bool LineBreaker::next(TextLine& line)
{
    if (done_)
        return false;
    if (single_line_) {
        line = {0, text_.size(), -1};
        done_ = true;
        return true;
    }
    if (!in_paragraph_) {
        std::size_t end = pos_;
        while (end < text_.size() && !is_line_end(text_[end]))
            ++end;
        paragraph_end_ = end;
        in_paragraph_ = true;
        if (!word_break_ || pos_ == end) {
            line = {pos_, end - pos_, pos_ == end ? 0.0 : -1.0};
            pos_ = end;
        } else {
            break_words(end, line);
        }
    } else {
        break_words(paragraph_end_, line);
    }
    // A paragraph ends at its break; what follows starts the next one.
    if (pos_ >= paragraph_end_) {
        in_paragraph_ = false;
        if (paragraph_end_ >= text_.size()) {
            done_ = true;
        } else {
            pos_ = paragraph_end_ + 1;
            if (text_[paragraph_end_] == L'\r' && pos_ < text_.size() && text_[pos_] == L'\n')
                ++pos_;
        }
    }
    return true;
}

// One line of the paragraph from pos_ to end. The line takes words while
// they fit; the first word that does not starts the next line when a blank
// came before it on this one (blanks at a line's start do not count), else
// it is cut at the character that does not fit (edit control) or kept whole.
// The blanks after a break are dropped; a paragraph's last line keeps its
// trailing blanks.
void LineBreaker::break_words(std::size_t end, TextLine& line)
{
    const std::size_t s = pos_;
    double x = 0;
    std::size_t i = s;
    bool can_break = false;
    std::size_t break_end = s;
    std::size_t break_next = s;
    double break_width = 0;
    while (i < end) {
        if (text_[i] == L' ') {
            std::size_t j = i;
            const double before = x;
            while (j < end && text_[j] == L' ') {
                x += advances_.of_char(L' ');
                ++j;
            }
            if (j - 1 > s) {
                can_break = true;
                break_end = i;
                break_next = j;
                break_width = i > s ? before : 0;
            }
            i = j;
            continue;
        }
        // A word is looked at only as far as needed to know it is short, or
        // for a long one, as far as it fits.
        const std::size_t limit = std::min(end, i + kShapedWord + 1);
        std::size_t k = i;
        while (k < limit && text_[k] != L' ')
            ++k;
        std::size_t fit = 0;
        double fit_x = x;
        if (k - i <= kShapedWord) {
            const double w = advances_.of_word(text_.substr(i, k - i));
            if (rounded(x + w) <= width_) {
                x += w;
                i = k;
                continue;
            }
            if (!can_break && edit_control_)
                fit = advances_.fitting(text_.substr(i, k - i), fit_x, width_, i == s);
        } else {
            fit = advances_.fitting(text_.substr(i, end - i), fit_x, width_, i == s, true);
            k = i + fit;
            if (k == end || text_[k] == L' ') {
                x = fit_x;
                i = k;
                continue;
            }
            if (!can_break && !edit_control_)
                while (k < end && text_[k] != L' ')
                    ++k;
        }
        if (can_break) {
            line = {s, break_end - s, break_width};
            pos_ = break_next;
        } else if (edit_control_) {
            line = {s, i + fit - s, fit_x};
            pos_ = i + fit;
        } else {
            line = {s, k - s, -1};
            pos_ = k;
        }
        while (pos_ < end && text_[pos_] == L' ')
            ++pos_;
        return;
    }
    line = {s, end - s, x};
    pos_ = end;
}

} // namespace win
