/*
 * Paints button faces, separators and arrows in the two colours given to the constructor. Each
 * public drawing operation first records its name, rectangle and state, then fills through one
 * shared helper. The derived skins differ only in their name and palette. CallsText turns the log
 * into text for comparison.
 */
#include "platform/dx/ribbon_skin.h"

#include <algorithm>
#include <cstdio>

TdxCustomRibbonSkin::TdxCustomRibbonSkin(std::string name, COLORREF face, COLORREF line)
    : name_(std::move(name)), face_(face), line_(line)
{
}

COLORREF TdxCustomRibbonSkin::state_color(int state) const
{
    // Takes 12 per state off each channel and stops at 0: 213 in state 2 becomes 189, while 0x30
    // reaches 0 at state 4.
    auto darker = [state](BYTE channel) { return static_cast<BYTE>(std::max(0, channel - 12 * state)); };
    return RGB(darker(GetRValue(face_)), darker(GetGValue(face_)), darker(GetBValue(face_)));
}

void TdxCustomRibbonSkin::record(const char* operation, const TRect& r, int state)
{
    // A skin paints for the whole session: the log keeps the recent calls.
    if (calls_.size() >= MaxCalls)
        calls_.erase(calls_.begin(), calls_.begin() + MaxCalls / 2);
    // With 4096 calls held, the oldest 2048 go first, so the log then has 2049. References into
    // Calls() don't survive this.
    calls_.push_back({operation, r, state});
}

void TdxCustomRibbonSkin::fill(HDC dc, const TRect& r, COLORREF color)
{
    // Without a device context nothing is painted, but the callers have already recorded the call,
    // so the log can be used without a screen.
    if (!dc)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT rect{r.Left, r.Top, r.Right, r.Bottom};
    FillRect(dc, &rect, brush);
    // A brush is made for every fill, so it must be deleted here or GDI handles would run out.
    DeleteObject(brush);
}

void TdxCustomRibbonSkin::face(const char* operation, HDC dc, const TRect& r, int state)
{
    record(operation, r, state);
    fill(dc, r, state_color(state));
}

void TdxCustomRibbonSkin::DrawSmallButton(HDC dc, const TRect& r, int state)
{
    face("SmallButton", dc, r, state);
}

void TdxCustomRibbonSkin::DrawLargeButton(HDC dc, const TRect& r, int state)
{
    face("LargeButton", dc, r, state);
}

void TdxCustomRibbonSkin::DrawSmallButtonDropButtonMainPart(HDC dc, const TRect& r, int state)
{
    face("SmallButtonDropButtonMainPart", dc, r, state);
}

void TdxCustomRibbonSkin::DrawSmallButtonDropButtonArrowPart(HDC dc, const TRect& r, int state)
{
    face("SmallButtonDropButtonArrowPart", dc, r, state);
}

void TdxCustomRibbonSkin::DrawLargeButtonDropButtonMainPart(HDC dc, const TRect& r, int state)
{
    face("LargeButtonDropButtonMainPart", dc, r, state);
}

void TdxCustomRibbonSkin::DrawLargeButtonDropButtonArrowPart(HDC dc, const TRect& r, int state)
{
    face("LargeButtonDropButtonArrowPart", dc, r, state);
}

void TdxCustomRibbonSkin::DrawSeparator(HDC dc, const TRect& r, bool horizontal)
{
    record("Separator", r, horizontal ? 1 : 0);
    if (horizontal) {
        // The line is one pixel thick in the middle: Top 0 and Bottom 21 give row 10.
        int y = (r.Top + r.Bottom) / 2;
        fill(dc, TRect(r.Left, y, r.Right, y + 1), line_);
    } else {
        int x = (r.Left + r.Right) / 2;
        fill(dc, TRect(x, r.Top, x + 1, r.Bottom), line_);
    }
}

void TdxCustomRibbonSkin::DrawDropDownArrow(HDC dc, const TRect& r, int state)
{
    record("DropDownArrow", r, state);
    // A triangle of shrinking rows, pointing down.
    for (int row = 0; row < r.Height(); ++row) {
        // Each row loses a pixel on both sides: a width of 9 gives rows of 9, 7, 5, 3 and 1, then
        // left passes right and the loop ends. A lower rectangle cuts the tip off.
        int left = r.Left + row, right = r.Right - row;
        if (left >= right)
            break;
        // State 4 paints the arrow black instead of in the line colour.
        fill(dc, TRect(left, r.Top + row, right, r.Top + row + 1), state == 4 ? 0 : line_);
    }
}

std::string TdxCustomRibbonSkin::CallsText() const
{
    std::string text;
    for (const TdxSkinCall& call : calls_) {
        char line[128];
        // The longest operation name has 30 characters, so even with five 11-character numbers the
        // line fits in the buffer.
        std::snprintf(line, sizeof line, "%s (%d,%d,%d,%d) %d\n", call.operation.c_str(), call.rect.Left,
                      call.rect.Top, call.rect.Right, call.rect.Bottom, call.state);
        text += line;
    }
    return text;
}

TdxBlueRibbonSkin::TdxBlueRibbonSkin() : TdxCustomRibbonSkin("Blue", RGB(0xD5, 0xE4, 0xF7), RGB(0x6A, 0x8C, 0xCB)) {}

TdxBlackRibbon2010Skin::TdxBlackRibbon2010Skin()
    : TdxCustomRibbonSkin("Black2010", RGB(0x72, 0x72, 0x72), RGB(0x30, 0x30, 0x30))
{
}

TdxWhiteRibbon2013Skin::TdxWhiteRibbon2013Skin()
    : TdxCustomRibbonSkin("White2013", RGB(0xFF, 0xFF, 0xFF), RGB(0xC6, 0xC6, 0xC6))
{
}
