// Steps shared by the library's single-line and multi-line edits: the focus
// colours, the own one-pixel border, overwrite typing, Enter to the next
// control and the flicker-free erase while a dialog is being sized.
#pragma once

#include "platform/vcl/controls.h"

#include <string>

// Indices of the six colours every library edit publishes.
enum QD_edit_color : int {
    QD_COLOR_NORM_FRGR = 0,
    QD_COLOR_NORM_BKGR = 1,
    QD_COLOR_ACTV_FRGR = 2,
    QD_COLOR_ACTV_BKGR = 3,
    QD_COLOR_NORM_BORDER = 4,
    QD_COLOR_ACTV_BORDER = 5,
    QD_EDIT_COLOR_COUNT = 6
};

struct QD_edit_colors {
    TColor value[QD_EDIT_COLOR_COUNT] = {clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow};
};

// Gives the control the pair of the focus state (only the font colour of the
// normal pair when follow_parent is set); each colour is set only when it differs.
void qd_apply_edit_colors(TControl* control, const QD_edit_colors& colors, bool focused, bool follow_parent);

// The four one-pixel lines along the rectangle, then the rectangle shrunk by one.
void qd_draw_edit_border(HDC dc, RECT& rect, TColor color);

// The border once more over the control after the platform painted it, on
// the painting DC when the message carries one, else on the window's own.
void qd_repaint_edit_border(TWinControl* control, WPARAM paint_dc, TColor color);

// Fills what lies outside the formatting rectangle (below, above, right, left).
void qd_erase_outside(HDC dc, const RECT& client, const RECT& format, TColor color);

// Overwrite typing: the character replaces the one at the caret (and the rest
// of a longer selection goes). Answers false and changes nothing when the
// caret is at the end or stands before a control character; the character is
// then typed normally.
bool qd_overwrite_text(std::wstring& text, int caret, int selection, wchar_t typed);

// A control character: below 32 or 127.
inline bool qd_is_control_char(wchar_t c) { return c < 32 || c == 127; }

// Overwrite typing in an edit or combo through its text, caret and
// selection, with buffer as the working copy. When the character went in it
// is cleared; otherwise it is left to be typed normally.
template <class Edit>
void qd_overwrite_typing(Edit* edit, std::wstring& buffer, wchar_t& key)
{
    if (key == 0 || qd_is_control_char(key))
        return;
    buffer = edit->Text();
    int caret = edit->SelStart();
    if (!qd_overwrite_text(buffer, caret, edit->SelLength(), key))
        return;
    edit->SetText(buffer);
    edit->SetSelStart(caret + 1);
    edit->SetSelLength(0);
    key = 0;
}

// Focuses the next control of the form in tab order (wrapping) that is a
// tab stop, can take the focus, is visible and enabled; none: the focus stays.
void qd_select_next(TWinControl* control);
