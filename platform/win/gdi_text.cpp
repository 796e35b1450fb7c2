// GDI text: metrics, ExtTextOutW and DrawTextW (line breaking, alignment,
// ellipsis, the & mnemonic) on Qt fonts.
#include "platform/win/device_context.h"

#include <QFontMetrics>
#include <string>
#include <vector>

using namespace win;

namespace {

QString to_qstring(LPCWSTR text, int count)
{
    if (!text)
        return {};
    std::size_t n = count < 0 ? std::wcslen(text) : static_cast<std::size_t>(count);
    return QString::fromWCharArray(text, static_cast<qsizetype>(n));
}

struct Metrics {
    QFontMetrics fm;
    int ascent;
    int height;
    explicit Metrics(const QFont& f) : fm(f), ascent(fm.ascent()), height(fm.ascent() + fm.descent()) {}
    int width(const QString& s) const { return s.isEmpty() ? 0 : fm.horizontalAdvance(s); }
};

struct TextLine {
    QString text;
    int mnemonic = -1; // index of the underlined character
};

// Removes & prefixes: "&x" underlines x, "&&" is one "&".
QString strip_prefix(const QString& in, int& mnemonic)
{
    QString out;
    out.reserve(in.size());
    mnemonic = -1;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') {
                out += u'&';
                ++i;
            } else if (i + 1 < in.size()) {
                if (mnemonic < 0)
                    mnemonic = static_cast<int>(out.size());
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

QString expand_tabs(const QString& in)
{
    QString out;
    for (QChar c : in) {
        if (c == u'\t') {
            int n = 8 - static_cast<int>(out.size() % 8);
            out += QString(n, u' ');
        } else {
            out += c;
        }
    }
    return out;
}

// Breaks one paragraph into lines no wider than width. A word wider than the
// line stays whole unless edit-control breaking is asked for.
void break_paragraph(const QString& para, int offset, int width, bool edit_control, const Metrics& m,
                     std::vector<std::pair<int, int>>& out)
{
    int n = static_cast<int>(para.size());
    int s = 0;
    if (n == 0) {
        out.emplace_back(offset, 0);
        return;
    }
    while (s < n) {
        int i = s;
        int last_space = -1;
        while (i < n) {
            if (para[i] == u' ')
                last_space = i;
            if (i > s && para[i] != u' ' && m.width(para.mid(s, i - s + 1)) > width) {
                break;
            }
            ++i;
        }
        if (i >= n) {
            out.emplace_back(offset + s, n - s);
            break;
        }
        int end;
        int next;
        if (last_space > s) {
            end = last_space;
            while (end > s && para[end - 1] == u' ')
                --end;
            next = last_space + 1;
        } else if (edit_control) {
            end = i;
            next = i;
        } else {
            // The word runs on to its end.
            int j = i;
            while (j < n && para[j] != u' ')
                ++j;
            end = j;
            next = j;
        }
        out.emplace_back(offset + s, end - s);
        s = next;
        while (s < n && para[s] == u' ')
            ++s;
    }
}

QString with_ellipsis(const QString& line, int width, const Metrics& m)
{
    if (m.width(line) <= width)
        return line;
    const QString dots = QStringLiteral("...");
    QString cut = line;
    while (!cut.isEmpty() && m.width(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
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
    size->cy = m.height;
    return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx)
{
    if (!dc)
        return FALSE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    auto& st = dc->state();
    QRect box = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : QRect();
    if ((options & ETO_OPAQUE) && rect && !box.isEmpty())
        p->fillRect(box, qcolor(st.bk_color));
    if (!text || count == 0)
        return TRUE;
    QString s = QString::fromWCharArray(text, static_cast<qsizetype>(count));
    Metrics m(dc->qfont());
    int w = 0;
    if (dx)
        for (UINT i = 0; i < count; ++i)
            w += dx[i];
    else
        w = m.width(s);
    int left = x;
    if ((st.text_align & TA_CENTER) == TA_CENTER)
        left = x - w / 2;
    else if (st.text_align & TA_RIGHT)
        left = x - w;
    int top = y;
    if ((st.text_align & TA_BASELINE) == TA_BASELINE)
        top = y - m.ascent;
    else if (st.text_align & TA_BOTTOM)
        top = y - m.height;
    if ((options & ETO_CLIPPED) && rect)
        p->setClipRect(box, Qt::IntersectClip);
    if (st.bk_mode == OPAQUE && !(options & ETO_OPAQUE))
        p->fillRect(QRect(left, top, w, m.height), qcolor(st.bk_color));
    p->setFont(dc->qfont());
    p->setPen(qcolor(st.text_color));
    if (dx) {
        int cx = left;
        for (UINT i = 0; i < count; ++i) {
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
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    if (!dc || !rect)
        return 0;
    QString s = to_qstring(text, count);
    if (s.isEmpty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    Metrics m(dc->qfont());
    int line_height = m.height;
    if (format & DT_EXTERNALLEADING)
        line_height += std::max(0, m.fm.leading());
    int mnemonic = -1;
    if (!(format & DT_NOPREFIX))
        s = strip_prefix(s, mnemonic);
    if (format & DT_EXPANDTABS)
        s = expand_tabs(s);

    int width = std::max(0, static_cast<int>(rect->right - rect->left));
    std::vector<std::pair<int, int>> spans; // start, length in s
    if (format & DT_SINGLELINE) {
        QString one = s;
        one.replace(u'\r', u' ').replace(u'\n', u' ');
        s = one;
        spans.emplace_back(0, static_cast<int>(s.size()));
    } else {
        int start = 0;
        int n = static_cast<int>(s.size());
        for (int i = 0; i <= n; ++i) {
            bool end = i == n;
            if (!end && s[i] != u'\n' && s[i] != u'\r')
                continue;
            QString para = s.mid(start, i - start);
            if (format & DT_WORDBREAK)
                break_paragraph(para, start, width, (format & DT_EDITCONTROL) != 0, m, spans);
            else
                spans.emplace_back(start, i - start);
            if (!end && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }

    std::vector<TextLine> lines;
    int widest = 0;
    for (auto [start, len] : spans) {
        TextLine l;
        l.text = s.mid(start, len);
        if (mnemonic >= start && mnemonic < start + len)
            l.mnemonic = mnemonic - start;
        if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT)) {
            QString cut = with_ellipsis(l.text, width, m);
            if (cut != l.text && l.mnemonic >= cut.size() - 3)
                l.mnemonic = -1;
            l.text = cut;
        }
        widest = std::max(widest, m.width(l.text));
        lines.push_back(l);
    }
    int total = static_cast<int>(lines.size()) * line_height;

    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - line_height;
    }
    int result = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - rect->top + line_height
                                                                                  : total;
    QPainter* p = dc->begin();
    if (!p)
        return result;
    auto& st = dc->state();
    if (!(format & DT_NOCLIP))
        p->setClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                       Qt::IntersectClip);
    p->setFont(dc->qfont());
    QColor text_color = qcolor(st.text_color);
    for (std::size_t i = 0; i < lines.size(); ++i, y += line_height) {
        const TextLine& l = lines[i];
        // An edit control shows no partly visible last line.
        if ((format & DT_EDITCONTROL) && i > 0 && y + line_height > rect->bottom)
            break;
        int lw = m.width(l.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - lw) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - lw;
        if (st.bk_mode == OPAQUE)
            p->fillRect(QRect(x, y, lw, line_height), qcolor(st.bk_color));
        p->setPen(text_color);
        p->drawText(QPoint(x, y + m.ascent), l.text);
        if (l.mnemonic >= 0 && l.mnemonic < l.text.size() && !(format & DT_HIDEPREFIX)) {
            int ux = x + m.width(l.text.left(l.mnemonic));
            int uw = m.width(l.text.mid(l.mnemonic, 1));
            p->fillRect(QRect(ux, y + m.ascent + 1, uw, 1), text_color);
        }
    }
    return result;
}
