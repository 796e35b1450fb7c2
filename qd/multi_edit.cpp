#include "qd/multi_edit.h"

#include "platform/vcl/forms.h"
#include "qd/drawing.h"
#include "qd/file_utils.h"
#include "qd/insert_mode.h"
#include "qd/size_form.h"

namespace {

bool is_line_break(wchar_t c) { return c == L'\r' || c == L'\n'; }

} // namespace

QD_multi_edit::QD_multi_edit(TComponent* owner) : TCustomMemo(owner)
{
    SetCtl3D(false);
    button_ = new QD_edit_button(this);
    button_->SetWidth(18);
    button_->SetVisible(false);
}

QD_multi_edit::~QD_multi_edit()
{
    delete button_;
    button_ = nullptr;
}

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
    while (!text.empty() && text.back() <= L' ')
        text.pop_back();
}

bool QD_multi_edit::get_show_button() const { return button_->Visible(); }

void QD_multi_edit::set_show_button(bool show)
{
    button_->SetVisible(show);
    SetEditRect();
}

void QD_multi_edit::set_flush_ret(bool value)
{
    flush_returns_ = value;
    if (value)
        SetText(TCustomMemo::GetText());
}

void QD_multi_edit::set_color(int index, TColor value)
{
    if (index < 0 || index >= QD_EDIT_COLOR_COUNT)
        return;
    colors_.value[index] = value;
    Update();
}

void QD_multi_edit::select_next() { qd_select_next(this); }

void QD_multi_edit::draw_border(HDC dc, RECT& rect)
{
    qd_draw_edit_border(dc, rect, colors_.value[Focused() ? QD_COLOR_ACTV_BORDER : QD_COLOR_NORM_BORDER]);
}

void QD_multi_edit::Update()
{
    qd_apply_edit_colors(this, colors_, Focused(), false);
    TCustomMemo::Update();
    if (HandleAllocated())
        Perform(WM_NCPAINT, 0, 0);
}

void QD_multi_edit::SetEditRect()
{
    if (!button_ || !HandleAllocated())
        return;
    TRect c = ClientRect();
    int h = Height();
    int w = button_->Width();
    bool bare = BorderStyle() == bsNone;
    RECT format{bare ? 4 : 0, bare ? 2 : 0, c.Width() - 2, c.Height() + 1};
    if (button_->Visible())
        format.right -= w;
    if (!Ctl3D()) {
        format.left += 2;
        format.right -= 2;
    }
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    if (ComponentState() & csDesigning) {
        button_->SetBounds(-w, -button_->Height(), w, button_->Height());
        return;
    }
    if (!button_->Visible())
        return;
    if (Ctl3D())
        button_->SetBounds(c.Right - w, 0, w, bare ? h : h - 4);
    else
        button_->SetBounds(c.Right - w + 1, 1, w, h - 2);
}

void QD_multi_edit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    SetEditRect();
}

void QD_multi_edit::DoEnter()
{
    entered_ = true;
    Update();
    aborted_ = false;
    Change();
    if (AutoSelect())
        SelectAll();
    TCustomMemo::DoEnter();
    if (save_on_enter_)
        save_contents();
    save_on_enter_ = false;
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
        save_on_enter_ = true;
        entered_ = false;
        return;
    }
    if (!Visible())
        SetVisible(true);
    if (CanFocus())
        SetFocus();
}

void QD_multi_edit::KeyDown(WORD& key, TShiftState shift)
{
    if (qd_insert_key_hook(insert_mode_, key, shift))
        return;
    const bool ctrl = shift.Contains(ssCtrl);
    if (key == 'A' && ctrl && !shift.Contains(ssShift) && !shift.Contains(ssAlt))
        Perform(EM_SETSEL, 0, -1);
    TCustomMemo::KeyDown(key, shift);
    switch (key) {
    case VK_ESCAPE:
        return_contents();
        SelectAll();
        aborted_ = true;
        break;
    case VK_UP:
    case VK_DOWN:
        // Leaving by the arrows is a step of an in-cell editor; on a form the
        // caret moves between the lines.
        return;
    case VK_RETURN:
        if (!WantReturns() && !ctrl)
            select_next();
        return;
    case VK_F4:
        if (button_->Visible() && button_->OnClick) {
            key = 0;
            button_->OnClick(button_);
        }
        break;
    default: break;
    }
}

void QD_multi_edit::KeyPress(wchar_t& key)
{
    if (!WantReturns() && key == L'\n' && !qd_is_ctrl_down())
        key = 0;
    if (!insert_mode_ && key != 0 && !qd_is_control_char(key)) {
        overwrite_ = getText();
        int caret = SelStart();
        if (qd_overwrite_text(overwrite_, caret, SelLength(), key)) {
            setText(overwrite_);
            SetSelStart(caret + 1);
            SetSelLength(0);
            key = 0;
        }
    }
    TCustomMemo::KeyPress(key);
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
    int below = format.top + lines * (my.cy - 3);
    if (below < format.bottom)
        fill_device_rect(dc, format.left, below, format.right, format.bottom, Color());
    m.Result = 1;
}

void QD_multi_edit::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE:
        TCustomMemo::WndProc(m);
        if (!WantReturns())
            m.Result |= DLGC_WANTALLKEYS;
        return;
    case WM_ERASEBKGND:
        erase_background(m);
        if (sizing_active)
            return;
        break;
    case WM_PAINT:
        TCustomMemo::WndProc(m);
        if (own_border())
            qd_repaint_edit_border(this, m.WParam, colors_.value[Focused() ? QD_COLOR_ACTV_BORDER : QD_COLOR_NORM_BORDER]);
        return;
    case WM_CONTEXTMENU:
        if (default_popup_) {
            DefaultHandler(m);
            return;
        }
        break;
    default: break;
    }
    TCustomMemo::WndProc(m);
    if (m.Msg == WM_SIZE || m.Msg == WM_SETFOCUS)
        SetEditRect();
}
