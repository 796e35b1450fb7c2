// Word-wrapped text with a few HTML-like tags: b strong i em u sup sub, font
// color=, br p, and the highlight markers hl sl mk.
#pragma once

#include "platform/win/gdi.h"

// Draws (or with DT_CALCRECT measures) length characters of text (up to the
// terminating zero when negative) from the rectangle's top-left, or from the
// current position without one. Returns the height + 2 when measuring into a
// rectangle, else the offset of the last line's top.
int DrawHTML(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format);
