/*
 * Runs a memo that can stand alone or serve as the in-cell editor of a grid. Keys, text changes
 * and accepted exits go through the memo's own handling first and are then passed to the grid
 * capability. The text kept by save_contents decides whether an exit counts as modified, and Esc
 * brings it back. With flush_returns_ set, line breaks are flattened both on reading and on
 * writing.
 */
#include "qd/multi_edit.h"

#include "platform/vcl/forms.h"
#include "qd/drawing.h"
#include "qd/file_utils.h"
#include "qd/insert_mode.h"
#include "qd/size_form.h"

namespace {

bool is_line_break(wchar_t c) { return c == L'\r' || c == L'\n'; }

} // namespace

std::wstring QD_multi_edit::GetText() const
{
    std::wstring text = TCustomMemo::GetText();
    if (flush_returns_)
        flush_return(text);
    return text;
}

void QD_multi_edit::SetText(const std::wstring& text)
{
    std::wstring t = text;
    if (flush_returns_)
        flush_return(t);
    TCustomMemo::SetText(t);
}

void QD_multi_edit::flush_return(std::wstring& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (!is_line_break(text[i]))
            continue;
        text[i] = L' ';
        // Each deletion also steps past the following character, so a CR LF
        // pair leaves one blank and a second pair a second one.
        for (size_t j = i + 1; j < text.size() && is_line_break(text[j]); ++j)
            text.erase(j, 1);
    }
    // Anything up to the blank counts as trailing, so tabs go too, as do blanks just made from
    // final line breaks: "a\r\n" first becomes "a " and then "a".
    while (!text.empty() && text.back() <= L' ')
        text.pop_back();
}

void QD_multi_edit::set_flush_ret(bool value)
{
    // The flag has to be set before SetText, which flattens by it. Switching it off does not bring
    // the removed line breaks back.
    flush_returns_ = value;
    if (value)
        SetText(TCustomMemo::GetText());
}

void QD_multi_edit::SetEditRect()
{
    QD_edit_button* button = Button();
    if (!button || !HandleAllocated())
        return;
    TRect c = ClientRect();
    int h = Height();
    int w = button->Width();
    bool bare = BorderStyle() == bsNone;
    // With border, Ctl3D, a client area of 200 by 60 and a visible button 17 wide, the text gets
    // 0..181 across and the button starts at 183. Without Ctl3D the text gets 2..179 and the
    // button starts at 184.
    RECT format{bare ? 4 : 0, bare ? 2 : 0, c.Width() - 2, c.Height() + 1};
    if (button->Visible())
        format.right -= w;
    if (!Ctl3D()) {
        format.left += 2;
        format.right -= 2;
    }
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    if (ComponentState() & csDesigning) {
        // In the designer the button is parked at negative coordinates, outside the client area.
        button->SetBounds(-w, -button->Height(), w, button->Height());
        return;
    }
    if (!button->Visible())
        return;
    if (Ctl3D())
        button->SetBounds(c.Right - w, 0, w, bare ? h : h - 4);
    else
        button->SetBounds(c.Right - w + 1, 1, w, h - 2);
}

void QD_multi_edit::DoEnter()
{
    entered_ = true;
    // An invisible in-cell editor that gets the focus hands it to its grid.
    if (!Visible() && grid_capability_.grid()) {
        // OnExit is set aside while the focus moves to the grid, so an exit caused by that move
        // cannot be refused by the owner.
        QD_exit_event exit = std::move(OnExit);
        OnExit = nullptr;
        TWinControl* grid = grid_capability_.grid()->editor_grid_control();
        if (TCustomForm* form = GetParentForm(grid))
            form->SetActiveControl(grid);
        OnExit = std::move(exit);
    }
    entered([this] { TCustomMemo::DoEnter(); }, [this] { Change(); });
    // An in-cell editor that does not select its text continues it.
    if (!AutoSelect() && grid_capability_.grid()) {
        SetSelStart(static_cast<int>(getText().size()));
        SetSelLength(0);
    }
}

void QD_multi_edit::Change()
{
    TCustomMemo::Change();
    if (grid_capability_.grid() && Visible())
        grid_capability_.grid()->editor_text_changed();
}

void QD_multi_edit::DoExit()
{
    Update();
    bool allow = true;
    SetModified(getText() != saved_text_);
    TCustomMemo::DoExit();
    if (entered_ && OnExit)
        OnExit(this, allow);
    if (allow) {
        // The owner has already agreed, so OnExit is emptied while the grid handles the exit and
        // is not asked a second time.
        QD_exit_event exit = std::move(OnExit);
        OnExit = nullptr;
        grid_capability_.do_exit();
        OnExit = std::move(exit);
        save_on_enter_ = true;
        entered_ = false;
        return;
    }
    // After a refusal a hidden editor must be shown before it can take the focus. entered_ stays
    // true, so the next exit asks OnExit again.
    if (!Visible())
        SetVisible(true);
    if (CanFocus())
        SetFocus();
}

void QD_multi_edit::KeyDown(WORD& key, TShiftState shift)
{
    if (key_down_start(key, shift))
        return;
    const bool ctrl = shift.Contains(ssCtrl);
    TCustomMemo::KeyDown(key, shift);
    switch (key) {
    case VK_ESCAPE:
        escape();
        grid_capability_.key_down(key, shift);
        break;
    case VK_UP:
    case VK_DOWN:
        // Leaving by the arrows is a step of an in-cell editor; otherwise the
        // caret moves between the lines.
        if (arrow_go_to_next_ != ctrl) {
            // With the option on, a plain arrow leaves and Ctrl+arrow stays in the text; with it
            // off, the roles swap. Ctrl is removed so that the grid sees a plain arrow either way.
            TShiftState plain = shift;
            plain >> ssCtrl;
            grid_capability_.key_down(key, plain);
        }
        return;
    case VK_RETURN: {
        if (WantReturns() || ctrl)
            return;
        bool taken = grid_capability_.key_down(key, shift);
        wchar_t ch = L'\r';
        // The grid gets Enter both as a key and as a character, but only its answer to the key
        // decides whether the focus moves on.
        grid_capability_.key_press(ch);
        if (!taken)
            select_next();
        return;
    }
    case VK_F4: click_button_on_f4(key); break;
    default: grid_capability_.key_down(key, shift); break;
    }
}

void QD_multi_edit::KeyPress(wchar_t& key)
{
    // A line feed passes only while Ctrl is down, which leaves Ctrl+Enter as the way to break a
    // line when WantReturns is off.
    if (!WantReturns() && key == L'\n' && !qd_is_ctrl_down())
        key = 0;
    overwrite_typing(key);
    TCustomMemo::KeyPress(key);
    if (!WantReturns())
        grid_capability_.key_press(key);
    // Tested after the handlers have run, so a KeyPress handler that clears the key also prevents
    // the restore.
    if (key == 27) {
        return_contents();
        SelectAll();
    }
}

void QD_multi_edit::erase_background(TMessage& m)
{
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (!dc)
        return;
    RECT client = ClientRect();
    RECT inner = client;
    if (own_border())
        draw_border(dc, inner);
    if (!sizing_active)
        return;
    RECT format{};
    Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    qd_erase_outside(dc, inner, format, Color());
    // Below the last line, by an estimate of the line height.
    SIZE my{};
    HDC measure = GetDC(Handle());
    GetTextExtentPoint32W(measure, L"My", 2, &my);
    ReleaseDC(Handle(), measure);
    int lines = static_cast<int>(Perform(EM_GETLINECOUNT, 0, 0));
    // With format.top at 2, three lines and a measured height of 16, the text is taken to end at 2
    // + 3 * 13 = 41, and the strip from there to format.bottom is filled.
    int below = format.top + lines * (my.cy - 3);
    if (below < format.bottom)
        fill_device_rect(dc, format.left, below, format.right, format.bottom, Color());
    m.Result = 1;
}

void QD_multi_edit::WndProc(TMessage& m)
{
    if (m.Msg == WM_GETDLGCODE) {
        TCustomMemo::WndProc(m);
        // In a grid, Enter, Esc and the arrows are the editor's to pass on.
        if (grid_capability_.grid() || !WantReturns())
            m.Result |= DLGC_WANTALLKEYS;
        return;
    }
    QD_library_edit<TCustomMemo>::WndProc(m);
}
