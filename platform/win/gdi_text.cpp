// GDI text: metrics, ExtTextOutW and DrawTextW (line breaking, alignment,
// ellipsis, the & mnemonic) on Qt fonts.
#include "platform/win/device_context.h"
#include "platform/win/text_layout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <string_view>

using namespace win;

namespace {

// Measures text and draws it on a device context through Qt, using the font, colours, background
// mode and alignment held there. ExtTextOutW places one run around a reference point, and TextOutW
// forwards to it. DrawTextW removes prefixes, then expands tabs, then pulls lines from a
// LineBreaker, either to measure them or to draw them one at a time. That order matters, since the
// position of the underlined character is found in the first step and moved in the second. Both
// drawing paths treat a line as ascent plus descent high and convert its top to a baseline for Qt.
QString to_qstring(LPCWSTR text, int count)
{
    if (!text)
        return {};
    std::size_t n = count < 0 ? std::wcslen(text) : static_cast<std::size_t>(count);
    return QString::fromWCharArray(text, static_cast<qsizetype>(n));
}

struct Metrics {
    // Has to stay the first member: members are initialised in declaration order, and ascent and
    // height are read from it.
    QFontMetrics fm;
    int ascent;
    int height;
    explicit Metrics(const QFont& f) : fm(f), ascent(fm.ascent()), height(fm.ascent() + fm.descent()) {}
    int width(const QString& s) const { return s.isEmpty() ? 0 : fm.horizontalAdvance(s); }
};

// Removes & prefixes: "&x" underlines x, "&&" is one "&".
std::wstring strip_prefix(std::wstring_view in, int& mnemonic)
{
    std::wstring out;
    out.reserve(in.size());
    // An index into the output, not the input; -1 means that nothing is underlined.
    mnemonic = -1;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'&') {
            // "A&&B &File" becomes "A&B File" with mnemonic 4, the place of the F.
            if (i + 1 < in.size() && in[i + 1] == L'&') {
                out += L'&';
                ++i;
            } else if (i + 1 < in.size()) {
                // Only the first single & sets the position. Later ones, and one at the very end,
                // just disappear from the text.
                if (mnemonic < 0)
                    mnemonic = static_cast<int>(out.size());
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

// Tabs become blanks up to the next multiple of eight characters; the
// underlined character keeps its place.
std::wstring expand_tabs(std::wstring_view in, int& mnemonic)
{
    std::wstring out;
    out.reserve(in.size());
    int shift = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'\t') {
            // With "ab" already written, a tab adds 8 - 2 = 6 blanks and the next character lands
            // in column 8. At a multiple of eight a full 8 blanks are added.
            const std::size_t n = 8 - out.size() % 8;
            out.append(n, L' ');
            if (mnemonic > static_cast<int>(i))
                shift += static_cast<int>(n) - 1;
        } else {
            out += in[i];
        }
    }
    // Applied only after the loop, because the comparison above needs mnemonic as an input index.
    // In "ab<tab>c" with mnemonic 3, one tab became 6 blanks, so the shift is 5 and the result 8.
    if (mnemonic >= 0)
        mnemonic += shift;
    return out;
}

// Lines up to this length are drawn and aligned by their shaped width;
// longer ones only in their visible part.
constexpr std::size_t kDrawnWhole = 1024;

// The text of a line as drawn: in single-line mode breaks show as blanks.
QString line_text(std::wstring_view text, bool single_line)
{
    QString s = QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
    // Each break is replaced by exactly one blank, so character positions such as that of the
    // underline still match.
    if (single_line)
        s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

// The line shortened to fit width with "..." at its end, measured as far as
// it is shown; the text stays as it is when it fits.
std::wstring_view ellipsis_cut(std::wstring_view text, double width, TextAdvances& advances, bool& cut)
{
    double x = 0;
    // fitting returns how many characters fit and moves x along; fewer than the whole text means
    // that it has to be cut.
    cut = advances.fitting(text, x, width, false) < text.size();
    if (!cut)
        return text;
    double dots = 3 * advances.of_char(L'.');
    // The first measurement moved x, so the second has to start again from 0.
    x = 0;
    // Room for the dots is taken off first: with width 100 and dots of 4 pixels each, the text
    // gets 88. If the dots alone are too wide, the limit is 0 instead of negative.
    const std::size_t keep = advances.fitting(text, x, std::max(0.0, width - dots), false);
    // Still a view into the caller's text and without the dots, which the caller appends.
    return text.substr(0, keep);
}

} // namespace

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm)
{
    if (!dc || !tm)
        return FALSE;
    const QFont& f = dc->qfont();
    QFontMetrics fm(f);
    *tm = TEXTMETRICW{};
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = fm.ascent() + fm.descent();
    // The part of the cell that exceeds the character size: a cell of 13 for an 11 pixel font
    // gives 2.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - f.pixelSize());
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    tm->tmWeight = f.bold() ? FW_BOLD : FW_NORMAL;
    tm->tmItalic = f.italic();
    tm->tmUnderlined = f.underline();
    tm->tmStruckOut = f.strikeOut();
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    if (!dc || !size)
        return FALSE;
    Metrics m(dc->qfont());
    size->cx = m.width(to_qstring(text, count));
    // The height comes from the font alone, so empty text has width 0 but still a full line
    // height.
    size->cy = m.height;
    return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx)
{
    if (!dc)
        return FALSE;
    QPainter* p = dc->begin();
    // Having nothing to draw on is not an error for the caller.
    if (!p)
        return TRUE;
    auto& st = dc->state();
    QRect box = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : QRect();
    // Done before the check for empty text, so a call without text can be used to fill a
    // rectangle.
    if ((options & ETO_OPAQUE) && rect && !box.isEmpty())
        p->fillRect(box, qcolor(st.bk_color));
    if (!text || count == 0)
        return TRUE;
    QString s = QString::fromWCharArray(text, static_cast<qsizetype>(count));
    Metrics m(dc->qfont());
    int w = 0;
    // Given advances replace the font's own, so their sum is also the width used for alignment and
    // background.
    if (dx)
        for (UINT i = 0; i < count; ++i)
            w += dx[i];
    else
        w = m.width(s);
    int left = x;
    // TA_CENTER contains the TA_RIGHT bit, so it has to be compared as a whole and tested first; a
    // plain bit test would take right-aligned text for centred.
    if ((st.text_align & TA_CENTER) == TA_CENTER)
        left = x - w / 2;
    else if (st.text_align & TA_RIGHT)
        left = x - w;
    int top = y;
    // TA_BASELINE contains the TA_BOTTOM bit in the same way, so the same order applies.
    if ((st.text_align & TA_BASELINE) == TA_BASELINE)
        top = y - m.ascent;
    else if (st.text_align & TA_BOTTOM)
        top = y - m.height;
    if ((options & ETO_CLIPPED) && rect)
        p->setClipRect(box, Qt::IntersectClip);
    // Fills only the strip behind the text; ETO_OPAQUE turns it off in favour of the rectangle
    // fill above.
    if (st.bk_mode == OPAQUE && !(options & ETO_OPAQUE))
        p->fillRect(QRect(left, top, w, m.height), qcolor(st.bk_color));
    p->setFont(dc->qfont());
    p->setPen(qcolor(st.text_color));
    if (dx) {
        int cx = left;
        for (UINT i = 0; i < count; ++i) {
            // Qt places text by its baseline, which lies one ascent below top.
            p->drawText(QPoint(cx, top + m.ascent), QString(s[static_cast<qsizetype>(i)]));
            cx += dx[i];
        }
    } else {
        p->drawText(QPoint(left, top + m.ascent), s);
    }
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    // A negative count becomes 0 and draws nothing; cast directly to UINT it would be a huge
    // length.
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    if (!dc || !rect)
        return 0;
    std::wstring_view view;
    if (text)
        view = std::wstring_view(text, count < 0 ? std::wcslen(text) : static_cast<std::size_t>(count));
    // The text is copied only when prefixes or tabs change it.
    std::wstring prepared;
    // From here on an index into view, so whatever changes the text has to adjust it too.
    int mnemonic = -1;
    if (!(format & DT_NOPREFIX) && view.find(L'&') != std::wstring_view::npos) {
        prepared = strip_prefix(view, mnemonic);
        view = prepared;
    }
    if ((format & DT_EXPANDTABS) && view.find(L'\t') != std::wstring_view::npos) {
        // view may point into prepared here. That works because expand_tabs finishes its new
        // string before prepared is overwritten, but view has to be set again right after.
        prepared = expand_tabs(view, mnemonic);
        view = prepared;
    }
    if (view.empty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    Metrics m(dc->qfont());
    TextAdvances advances(dc->qfont());
    int line_height = m.height;
    if (format & DT_EXTERNALLEADING)
        line_height += std::max(0, m.fm.leading());
    const bool single_line = (format & DT_SINGLELINE) != 0;
    const int width = std::max(0, static_cast<int>(rect->right - rect->left));
    LineBreaker breaker(view, width, (format & DT_WORDBREAK) != 0, (format & DT_EDITCONTROL) != 0, single_line,
                        advances);
    // Takes the width from the line itself when it is not negative. Otherwise lines up to
    // kDrawnWhole are measured as shaped text, and longer ones by adding up advances.
    auto width_of = [&](const TextLine& line) {
        const std::wstring_view part = view.substr(line.start, line.length);
        if (line.width >= 0)
            return static_cast<int>(std::lround(line.width));
        if (part.size() <= kDrawnWhole)
            return m.width(line_text(part, single_line));
        return static_cast<int>(std::lround(advances.of_text(part)));
    };

    TextLine line;
    if (format & DT_CALCRECT) {
        // Every line counts for the height; none is kept.
        int lines = 0;
        int widest = 0;
        while (breaker.next(line)) {
            ++lines;
            widest = std::max(widest, width_of(line));
        }
        // Three lines of 13 pixels give 39. Only right and bottom of the rectangle are changed,
        // and nothing is drawn.
        const int total = lines * line_height;
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int top = rect->top;
    // Vertical alignment applies to single-line text only; otherwise the text starts at the top of
    // the rectangle.
    if (single_line) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - line_height;
    }
    // Distance from the top of the rectangle to the bottom of the line. With height 40 and a line
    // of 13, centring moves top down by 13 and the result is 26.
    const int result_single = top - rect->top + line_height;
    const bool single_result = single_line && (format & (DT_VCENTER | DT_BOTTOM));
    QPainter* p = dc->begin();
    if (!p) {
        int lines = 0;
        while (breaker.next(line))
            ++lines;
        return single_result ? result_single : lines * line_height;
    }
    auto& st = dc->state();
    const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (!(format & DT_NOCLIP))
        p->setClipRect(box, Qt::IntersectClip);
    // Lines are laid out only as far down (and drawn only as far across) as
    // anything can be seen.
    QRect seen = dc->visible_region().boundingRect().translated(dc->to_logical(QPoint(0, 0)));
    // Both rectangles are in logical coordinates by now. With DT_NOCLIP text may leave the box, so
    // only the visible region limits it.
    if (!(format & DT_NOCLIP))
        seen &= box;
    p->setFont(dc->qfont());
    const QColor text_color = qcolor(st.text_color);
    // Also lets an edit control show its first line even when that is taller than the rectangle.
    int laid_out = 0;
    // The position is tested before next, so no line is taken from the breaker once y is below the
    // seen area. The + 1 is needed because QRect::bottom() is the last row inside.
    for (int y = top; y < seen.bottom() + 1 && breaker.next(line); ++laid_out, y += line_height) {
        // An edit control shows no partly visible last line.
        if ((format & DT_EDITCONTROL) && laid_out > 0 && y + line_height > rect->bottom)
            break;
        ++text_layout_stats().kept;
        std::wstring_view part = view.substr(line.start, line.length);
        // Turns the position in the whole text into one within this line: mnemonic 12 in a line
        // that starts at 10 gives 2. It is -1 when the character is on another line.
        int underline = mnemonic >= static_cast<int>(line.start) &&
                                mnemonic < static_cast<int>(line.start + line.length)
                            ? mnemonic - static_cast<int>(line.start)
                            : -1;
        QString shown;
        int lw = 0;
        bool cut = false;
        if (format & DT_END_ELLIPSIS) {
            part = ellipsis_cut(part, width, advances, cut);
            if (cut) {
                // The underlined character was cut away, and its index would now point at the
                // dots.
                if (underline >= static_cast<int>(part.size()))
                    underline = -1;
                shown = line_text(part, single_line) + QStringLiteral("...");
                lw = m.width(shown);
            }
        }
        int skip = 0;  // pixels of a long line left of what is shown
        const bool long_line = !cut && part.size() > kDrawnWhole;
        if (!cut && !long_line) {
            shown = line_text(part, single_line);
            lw = m.width(shown);
        }
        // Centring and right alignment need the full width before x is known. A left-aligned line
        // does without it and gets its width from the visible part below.
        if (long_line)
            lw = (format & (DT_CENTER | DT_RIGHT)) ? width_of(line) : 0;
        int x = rect->left;
        // With width 100 and a line of 40 this adds 30. A line wider than the rectangle gives a
        // negative offset and sticks out on both sides.
        if (format & DT_CENTER)
            x = rect->left + (width - lw) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - lw;
        if (long_line) {
            // Only the characters across the seen width are drawn.
            double left = 0;
            // Counts the characters that lie fully left of the seen area; left becomes their total
            // width.
            const std::size_t hidden = advances.fitting(part, left, std::max(0, seen.left() - x), false);
            double right = left;
            // Measuring goes on from left. The limit is one widest character past the right edge,
            // so that a partly visible character is still drawn.
            const std::size_t visible = advances.fitting(part.substr(hidden), right,
                                                         seen.right() + 1 - x + m.fm.maxWidth(), false);
            skip = static_cast<int>(std::lround(left));
            shown = line_text(part.substr(hidden, visible + 1), single_line);
            underline = -1;
            if (!(format & (DT_CENTER | DT_RIGHT)))
                lw = skip + m.width(shown);
        }
        if (st.bk_mode == OPAQUE)
            p->fillRect(QRect(x, y, lw, line_height), qcolor(st.bk_color));
        p->setPen(text_color);
        p->drawText(QPoint(x + skip, y + m.ascent), shown);
        // DT_HIDEPREFIX suppresses only this line; the & itself was already removed.
        if (underline >= 0 && underline < static_cast<int>(part.size()) && !(format & DT_HIDEPREFIX)) {
            // The text before the character is measured in the same form as it was drawn, so that
            // the line sits under the right character.
            const int ux = x + m.width(line_text(part.substr(0, underline), single_line));
            const int uw = m.width(line_text(part.substr(underline, 1), single_line));
            p->fillRect(QRect(ux, y + m.ascent + 1, uw, 1), text_color);
        }
    }
    return single_result ? result_single : laid_out * line_height;
}
