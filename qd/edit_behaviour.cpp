/*
 * Painting, colouring, overwrite typing and focus movement for edits, as free functions that keep
 * no state between calls. The border drawer shrinks the rectangle it is given, so later painting
 * stays inside the border; the repaint passes it a local copy.
 */
#include "qd/edit_behaviour.h"

#include "platform/vcl/forms.h"
#include "qd/drawing.h"

#include <vector>

void qd_apply_edit_colors(TControl* control, const QD_edit_colors& colors, bool focused, bool follow_parent)
{
    TColor font = colors.value[focused ? QD_COLOR_ACTV_FRGR : QD_COLOR_NORM_FRGR];
    if (follow_parent)
        font = colors.value[QD_COLOR_NORM_FRGR];
    if (control->Font()->Color() != font)
        control->Font()->SetColor(font);
    if (follow_parent)
        return;
    TColor back = colors.value[focused ? QD_COLOR_ACTV_BKGR : QD_COLOR_NORM_BKGR];
    if (control->Color() != back)
        control->SetColor(back);
}

void qd_draw_edit_border(HDC dc, RECT& rect, TColor color)
{
    draw_hline(dc, rect.left, rect.top, rect.right, color);
    draw_hline(dc, rect.left, rect.bottom - 1, rect.right, color);
    draw_vline(dc, rect.left, rect.top, rect.bottom, color);
    draw_vline(dc, rect.right - 1, rect.top, rect.bottom, color);
    // Right and bottom are exclusive: for 0, 0, 100, 20 the lines take rows 0 and 19 and columns 0
    // and 99, and the rectangle becomes 1, 1, 99, 19.
    InflateRect(&rect, -1, -1);
}

void qd_repaint_edit_border(TWinControl* control, WPARAM paint_dc, TColor color)
{
    HDC dc = paint_dc ? reinterpret_cast<HDC>(paint_dc) : GetDC(control->Handle());
    RECT r = control->ClientRect();
    qd_draw_edit_border(dc, r, color);
    if (!paint_dc)
        ReleaseDC(control->Handle(), dc);
}

void qd_erase_outside(HDC dc, const RECT& client, const RECT& format, TColor color)
{
    fill_device_rect(dc, client.left, format.bottom, client.right, client.bottom, color);
    fill_device_rect(dc, client.left, client.top, client.right, format.top, color);
    // The bands below and above span the full width, so the sides need just the rows of the
    // formatting rectangle.
    fill_device_rect(dc, format.right, format.top, client.right, format.bottom, color);
    fill_device_rect(dc, client.left, format.top, format.left, format.bottom, color);
}

bool qd_overwrite_text(std::wstring& text, int caret, int selection, wchar_t typed)
{
    if (caret < 0 || caret >= static_cast<int>(text.size()) || qd_is_control_char(text[static_cast<size_t>(caret)]))
        return false;
    // One selected character stays for the typed one to replace: "abcdef", caret 1, selection 3
    // and X give "adef", then "aXef". The selection must end within the text.
    if (selection > 1)
        text.erase(static_cast<size_t>(caret), static_cast<size_t>(selection - 1));
    text[static_cast<size_t>(caret)] = typed;
    return true;
}

void qd_select_next(TWinControl* control)
{
    TCustomForm* form = GetParentForm(control);
    if (!form)
        return;
    std::vector<TWinControl*> list;
    form->GetTabOrderList(list);
    auto self = std::find(list.begin(), list.end(), control);
    if (self == list.end())
        return;
    size_t start = static_cast<size_t>(self - list.begin());
    // Starting at 1 leaves the control itself out: from position 2 of 4 the search visits 3, 0 and
    // 1.
    for (size_t step = 1; step < list.size(); ++step) {
        TWinControl* next = list[(start + step) % list.size()];
        if (next->TabStop() && next->CanFocus() && next->Visible() && next->Enabled()) {
            next->SetFocus();
            return;
        }
    }
}
