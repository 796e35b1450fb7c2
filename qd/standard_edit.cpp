/*
 * Runs the edit's entry, exit, keys, border painting and button layout on top of the shared
 * library edit. A key passes the shared start, the platform and then the grid capability, and a
 * typed character passes the filter before the overwrite step. Leaving asks OnExit first, and a
 * refusal takes the focus back.
 */
#include "qd/standard_edit.h"

#include <cwctype>

void QD_standard_edit::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (form && CanFocus())
        form->FocusControl(this);
}

void QD_standard_edit::SetEditRect()
{
    QD_edit_button* button = Button();
    if (!button || !HandleAllocated())
        return;
    int w = button->Width();
    // The right margin travels in the high word; it keeps the text from running under the button.
    if (button->Visible())
        Perform(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, w));
    if (ComponentState() & csDesigning) {
        button->SetBounds(-w, -button->Height(), w, button->Height());
        return;
    }
    if (!button->Visible())
        return;
    TRect c = ClientRect();
    int h = Height();
    int top = 1;
    if (button->IsVisualStylesEnabled()) {
        --c.Right;
        top = 0;
    }
    // Without visual styles, a client width of 100 and a button of 17 put the button at 83 with
    // the 3D border and at 84 with the flat one. Visual styles move either one pixel to the left.
    if (Ctl3D())
        button->SetBounds(c.Right - w, 0, w, BorderStyle() == bsNone ? h : h - 4);
    else
        button->SetBounds(c.Right - w + 1, top, w, h - 2 * top);
}

void QD_standard_edit::DoEnter()
{
    entered([this] { TCustomEdit::DoEnter(); });
}

void QD_standard_edit::DoExit()
{
    // The platform's exit event never fires: OnExit with its veto replaces it.
    Update();
    bool allow = true;
    if (OnExit)
        OnExit(this, allow);
    if (allow) {
        grid_capability_.do_exit();
        save_on_enter_ = true;
        return;
    }
    // A hidden control cannot take the focus, so it is shown before SetFocus.
    if (!Visible())
        SetVisible(true);
    if (restore_on_refused_exit())
        return_contents();
    SetFocus();
}

void QD_standard_edit::KeyDown(WORD& key, TShiftState shift)
{
    if (key_down_start(key, shift))
        return;
    TCustomEdit::KeyDown(key, shift);
    if (key == VK_ESCAPE)
        escape();
    bool taken = grid_capability_.key_down(key, shift);
    if (key == VK_RETURN && !taken)
        select_next();
    click_button_on_f4(key);
}

void QD_standard_edit::check_char_range(wchar_t& key)
{
    if (char_range_.empty() || key == 0)
        return;
    // Control characters such as Backspace (8) pass even when the range does not list them.
    if (key <= 127 && !std::iswprint(static_cast<wint_t>(key)))
        return;
    if (char_range_.find(key) == std::wstring::npos)
        key = 0;
}

void QD_standard_edit::KeyPress(wchar_t& key)
{
    check_char_range(key);
    overwrite_typing(key);
    TCustomEdit::KeyPress(key);
    // A single-line edit takes no line break: Enter only moves on.
    grid_capability_.key_press(key);
}

void QD_standard_edit::erase_background(TMessage& m)
{
    HDC dc = GetDC(Handle());
    RECT inner = ClientRect();
    if (own_border())
        draw_border(dc, inner);
    if (sizing_active) {
        RECT format{};
        Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        qd_erase_outside(dc, inner, format, Color());
        m.Result = 1;
    }
    ReleaseDC(Handle(), dc);
}

void QD_line_edit::DoExit()
{
    // Set before the base exit runs, so that an OnExit handler already sees whether the text
    // changed.
    SetModified(Text() != old_text_);
    QD_standard_edit::DoExit();
}
