/*
 * Lays out and draws tagged text in a single pass. next_token cuts the text into words and tags;
 * DrawHTML turns tags into changes of style, colour or line, and measures, places and draws each
 * word by itself at x, y. Fonts are made once for each combination of styles in use and freed at
 * the end, and RestoreDC puts the caller's device context back. The colour stack lives outside the
 * calls, so two calls must not run at the same time.
 */
#include "qd/draw_html.h"

#include <cwchar>
#include <cwctype>

namespace {

enum TagId { TAG_NONE, TAG_B, TAG_I, TAG_U, TAG_SUP, TAG_SUB, TAG_FONT, TAG_BR, TAG_P, TAG_HL, TAG_SL, TAG_MK };

// Each style is one bit, and their sum is the index into the fonts of DrawHTML: bold and underline
// make 1 + 4 = 5, and the five bits need 32 places.
constexpr int STYLE_BOLD = 1;
constexpr int STYLE_ITALIC = 2;
constexpr int STYLE_UNDERLINE = 4;
constexpr int STYLE_SUPERSCRIPT = 8;
constexpr int STYLE_SUBSCRIPT = 16;
constexpr int STYLE_COUNT = 32;

struct TagName {
    const wchar_t* name;
    TagId id;
};

// Tried in this order; a name matches when it begins with the table name.
constexpr TagName tag_names[] = {
    {L"mk", TAG_MK},   {L"u", TAG_U},    {L"sup", TAG_SUP}, {L"sub", TAG_SUB}, {L"strong", TAG_B},
    {L"sl", TAG_SL},   {L"p", TAG_P},    {L"i", TAG_I},     {L"hl", TAG_HL},   {L"font", TAG_FONT},
    {L"em", TAG_I},    {L"br", TAG_BR},  {L"b", TAG_B},
};

bool is_block(TagId id) { return id == TAG_BR || id == TAG_P; }

bool is_white(wchar_t c) { return c == L'\t' || c == L'\n' || c == L' ' || c == L'\u00A0'; }

// Compares the start of the name, without regard to case, so "br/" is found as br. That makes the
// table's order matter: br has to stand before b, or a line break would turn on bold.
TagId find_tag(const wchar_t* name, const wchar_t* name_end)
{
    const std::size_t length = static_cast<std::size_t>(name_end - name);
    for (const TagName& t : tag_names) {
        const std::size_t n = std::wcslen(t.name);
        if (n > length)
            continue;
        std::size_t i = 0;
        while (i < n && static_cast<wchar_t>(std::towlower(name[i])) == t.name[i])
            ++i;
        if (i == n)
            return t.id;
    }
    return TAG_NONE;
}

// Twelve saved text colours shared by every call; the count starts over each call.
constexpr int COLOR_SLOTS = 12;
COLORREF color_stack[COLOR_SLOTS];
int color_count = 0;

void push_color(HDC dc, COLORREF color)
{
    if (color_count < COLOR_SLOTS)
        color_stack[color_count++] = GetTextColor(dc);
    SetTextColor(dc, color);
}

void pop_color(HDC dc)
{
    if (color_count > 0)
        SetTextColor(dc, color_stack[--color_count]);
    else
        SetTextColor(dc, color_stack[0]);
}

int hex_digit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return 0;
}

// The colour of a font tag's attributes (after "color="), read no further
// than the tag's end; missing digits count as 0.
COLORREF parse_color(const wchar_t* p, const wchar_t* end)
{
    if (p < end && (*p == L'\'' || *p == L'"'))
        ++p;
    if (p < end && *p == L'#')
        ++p;
    int digits[6] = {};
    // Digits are taken in pairs: FF8000 gives 255, 128, 0. The short form is not widened, so F00
    // gives 15 * 16 = 240 for red and 0 for the rest.
    for (int i = 0; i < 6 && p < end; ++i, ++p)
        digits[i] = hex_digit(*p);
    const int r = digits[0] * 16 + digits[1], g = digits[2] * 16 + digits[3], b = digits[4] * 16 + digits[5];
    return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

bool font_color_at(const wchar_t* p, const wchar_t* end)
{
    static const wchar_t key[] = L"color=";
    if (end - p < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (static_cast<wchar_t>(std::towlower(p[i])) != key[i])
            return false;
    return true;
}

enum TokenKind { TOKEN_END, TOKEN_WORD, TOKEN_TAG, TOKEN_DROP };

struct Token {
    TokenKind kind = TOKEN_END;
    const wchar_t* start = nullptr;
    int length = 0;          // characters drawn for a word
    TagId tag = TAG_NONE;
    bool closing = false;
    const wchar_t* name_end = nullptr;
    const wchar_t* tag_end = nullptr; // before the ">"
};

// Reads the next token and moves p past it.
Token next_token(const wchar_t*& p, const wchar_t* end, bool& space_pending)
{
    // White space of whatever length becomes one pending space, which lasts across inline tags
    // until DrawHTML has placed a word. With spaces on both sides of a bold tag, both runs set the
    // same flag and the next word gets one space.
    const bool was_pending = space_pending;
    while (p < end && is_white(*p)) {
        ++p;
        space_pending = true;
    }
    Token token;
    if (p >= end)
        return token;
    token.start = p;
    if (*p == L'<') {
        const wchar_t* q = p + 1;
        if (q < end && *q == L'/') {
            token.closing = true;
            ++q;
        }
        const wchar_t* name = q;
        while (q < end && !is_white(*q) && *q != L'<' && *q != L'>')
            ++q;
        token.name_end = q;
        const TagId id = find_tag(name, q);
        bool is_tag = false;
        // An opening font tag may carry attributes, and it counts as a tag even when the text ends
        // before its closing bracket. The other tags need that bracket right after the name; a b
        // tag with an attribute is drawn as plain words.
        if (id == TAG_FONT && !token.closing) {
            while (q < end && *q != L'>' && *q != L'<')
                ++q;
            token.tag_end = q;
            if (q < end && *q == L'>')
                ++q;
            is_tag = true;
        } else if (id != TAG_NONE && q < end && *q == L'>') {
            token.tag_end = q;
            ++q;
            is_tag = true;
        }
        if (is_tag) {
            token.kind = TOKEN_TAG;
            token.tag = id;
            if (is_block(id))
                space_pending = false;
            if (is_block(id) || was_pending)
                while (q < end && is_white(*q))
                    ++q;
            p = q;
            return token;
        }
        // Not a tag: an opening one is drawn literally, a closing one dropped.
        q = token.name_end;
        if (q < end && *q == L'>')
            ++q;
        token.kind = token.closing ? TOKEN_DROP : TOKEN_WORD;
        token.length = static_cast<int>(q - p);
        p = q;
        return token;
    }
    // A word also ends at an opening bracket, so a tag inside a word splits it; with no pending
    // space DrawHTML does not wrap between the parts.
    const wchar_t* q = p;
    while (q < end && !is_white(*q) && *q != L'<')
        ++q;
    token.kind = TOKEN_WORD;
    token.length = static_cast<int>(q - p);
    p = q;
    return token;
}

} // namespace

int DrawHTML(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format)
{
    if (!dc || !text)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    const wchar_t* const begin = text;
    const wchar_t* const end = text + length;

    POINT start{};
    int avail;
    if (rect) {
        start = POINT{rect->left, rect->top};
        avail = rect->right - rect->left;
        if (avail < 0)
            avail = 0;
    } else {
        GetCurrentPositionEx(dc, &start);
        avail = GetDeviceCaps(dc, HORZRES) - start.x;
    }
    // Words are placed one at a time, so DrawTextW must not align them in their rectangles; an
    // ampersand is drawn as it is.
    format &= ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_TABSTOP);
    format |= DT_NOPREFIX;
    const bool measuring = (format & DT_CALCRECT) != 0;
    const bool single_line = (format & DT_SINGLELINE) != 0;
    const bool word_break = (format & DT_WORDBREAK) != 0;

    const int saved = SaveDC(dc);
    color_count = 0;
    HFONT fonts[STYLE_COUNT] = {};
    fonts[0] = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    LOGFONTW base_font{};
    GetObjectW(fonts[0], sizeof(base_font), &base_font);
    SIZE extent{};
    // A capital with an accent and a letter with a descender give a line height that holds for the
    // whole text, whatever the style of its words.
    GetTextExtentPoint32W(dc, L"\u0139y", 2, &extent);
    const int h = extent.cy;

    int x = 0, y = 0, widest = 0;
    int style = 0, drawn_style = -1, space_width = 0;
    bool space_pending = false;
    const wchar_t* p = begin;
    for (;;) {
        const Token token = next_token(p, end, space_pending);
        if (token.kind == TOKEN_END)
            break;
        if (token.kind == TOKEN_DROP)
            continue;
        if (token.kind == TOKEN_TAG) {
            const bool on = !token.closing;
            switch (token.tag) {
            case TAG_B: style = on ? style | STYLE_BOLD : style & ~STYLE_BOLD; break;
            case TAG_I: style = on ? style | STYLE_ITALIC : style & ~STYLE_ITALIC; break;
            case TAG_U: style = on ? style | STYLE_UNDERLINE : style & ~STYLE_UNDERLINE; break;
            case TAG_SUP: style = on ? style | STYLE_SUPERSCRIPT : style & ~STYLE_SUPERSCRIPT; break;
            case TAG_SUB: style = on ? style | STYLE_SUBSCRIPT : style & ~STYLE_SUBSCRIPT; break;
            case TAG_BR:
                if (on && !single_line) {
                    y += h;
                    x = 0;
                }
                break;
            case TAG_P:
                if (on && !single_line) {
                    // A paragraph moves down one and a half lines, 24 for h = 16, except at the
                    // very start of the text.
                    if (token.start != begin)
                        y += 3 * h / 2;
                    x = 0;
                }
                break;
            case TAG_FONT:
                if (on) {
                    // Steps over the one character after the name. In a font tag without
                    // attributes this lies past tag_end, and the test below keeps it from being
                    // read.
                    const wchar_t* attributes = token.name_end + 1;
                    if (attributes <= token.tag_end && font_color_at(attributes, token.tag_end))
                        push_color(dc, parse_color(attributes + 6, token.tag_end));
                } else {
                    pop_color(dc);
                }
                break;
            case TAG_HL:
            case TAG_SL:
            case TAG_MK:
                if (on) {
                    SetBkColor(dc, token.tag == TAG_HL ? 0x0078D838 : token.tag == TAG_SL ? 0x00C40FFF : 0x00FFC000);
                    SetBkMode(dc, OPAQUE);
                    push_color(dc, 0x00FFFFFF);
                } else {
                    SetBkMode(dc, TRANSPARENT);
                    pop_color(dc);
                }
                break;
            case TAG_NONE: break;
            }
            continue;
        }

        if (style != drawn_style) {
            if (!fonts[style]) {
                LOGFONTW lf = base_font;
                lf.lfWeight = (style & STYLE_BOLD) ? FW_BOLD : FW_NORMAL;
                lf.lfItalic = (style & STYLE_ITALIC) ? 1 : 0;
                lf.lfUnderline = (style & STYLE_UNDERLINE) ? 1 : 0;
                if (style & (STYLE_SUPERSCRIPT | STYLE_SUBSCRIPT))
                    lf.lfHeight = static_cast<LONG>(lf.lfHeight * 0.92);
                fonts[style] = CreateFontIndirectW(&lf);
            }
            SelectObject(dc, fonts[style]);
            SIZE space{};
            GetTextExtentPoint32W(dc, L" ", 1, &space);
            space_width = space.cx;
            drawn_style = style;
        }
        SIZE word{};
        GetTextExtentPoint32W(dc, token.start, token.length, &word);
        const int w = word.cx;
        // A word wider than the line widens the line, for the rest of the text too, instead of
        // being cut.
        if (w > avail)
            avail = w;
        if (space_pending)
            x += space_width;
        // Wraps only where a space was. With avail 100, x 80, a space of 4 and a word of 20, 84 +
        // 20 = 104 goes past the edge, so the word starts a new line; without DT_WORDBREAK the
        // edge moves out to 104.
        if (x + w > avail && space_pending) {
            if (word_break) {
                y += h;
                x = 0;
            } else {
                avail = x + w;
            }
        }
        if (!measuring) {
            RECT r;
            r.left = start.x + x;
            r.right = start.x + avail;
            r.top = start.y < 0 ? start.y - y : start.y + y;
            r.bottom = r.top + h;
            UINT word_format = format;
            // Moves the top up a quarter line, 4 for h = 16, and the word with it. Subscript moves
            // the bottom down and aligns to it, which DrawTextW does only with DT_SINGLELINE.
            if (style & STYLE_SUPERSCRIPT)
                r.top -= h / 4;
            if (style & STYLE_SUBSCRIPT) {
                r.bottom += h / 4;
                word_format |= DT_SINGLELINE | DT_BOTTOM;
            }
            DrawTextW(dc, token.start, token.length, &r, word_format);
            // The space between words is not part of either word, so its underline is drawn apart.
            // After a wrap x is 0 and there is no gap to fill.
            if (space_pending && (style & STYLE_UNDERLINE) && x >= space_width) {
                RECT gap = r;
                gap.left = r.left - space_width;
                gap.right = r.left;
                DrawTextW(dc, L" ", 1, &gap, word_format);
            }
        }
        x += w;
        if (x > widest)
            widest = x;
        space_pending = false;
    }

    // Has to come before the deletion, since a font must not be deleted while it is selected. The
    // loop starts at 1 because fonts[0] belongs to the caller.
    RestoreDC(dc, saved);
    for (int i = 1; i < STYLE_COUNT; ++i)
        if (fonts[i])
            DeleteObject(fonts[i]);

    if (measuring && rect) {
        rect->right = rect->left + widest;
        const int top = rect->top;
        rect->bottom = top < 0 ? top - (y + h) : top + (y + h);
        return rect->bottom - top + 2;
    }
    return y;
}
