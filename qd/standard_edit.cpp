#include "qd/standard_edit.h"

#include "platform/vcl/forms.h"
#include "qd/insert_mode.h"
#include "qd/size_form.h"

#include <cwctype>

QD_standard_edit::QD_standard_edit(TComponent* owner) : TCustomEdit(owner)
{
    SetCtl3D(false);
    button_ = new QD_edit_button(this);
    button_->SetWidth(18);
    button_->SetVisible(false);
}

QD_standard_edit::~QD_standard_edit()
{
    delete button_;
    button_ = nullptr;
}

void QD_standard_edit::set_color(int index, TColor value)
{
    if (index < 0 || index >= QD_EDIT_COLOR_COUNT)
        return;
    colors_.value[index] = value;
    Update();
}

bool QD_standard_edit::get_show_button() const { return button_->Visible(); }

void QD_standard_edit::set_show_button(bool show)
{
    button_->SetVisible(show);
    SetEditRect();
}

void QD_standard_edit::select_next() { qd_select_next(this); }

void QD_standard_edit::draw_border(HDC dc, RECT& rect)
{
    qd_draw_edit_border(dc, rect, colors_.value[Focused() ? QD_COLOR_ACTV_BORDER : QD_COLOR_NORM_BORDER]);
}

void QD_standard_edit::Update()
{
    qd_apply_edit_colors(this, colors_, Focused(), ParentColor());
    TCustomEdit::Update();
    if (HandleAllocated())
        Perform(WM_NCPAINT, 0, 0);
}

void QD_standard_edit::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (form && CanFocus())
        form->FocusControl(this);
}

void QD_standard_edit::SetEditRect()
{
    if (!button_ || !HandleAllocated())
        return;
    int w = button_->Width();
    if (button_->Visible())
        Perform(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, w));
    if (ComponentState() & csDesigning) {
        button_->SetBounds(-w, -button_->Height(), w, button_->Height());
        return;
    }
    if (!button_->Visible())
        return;
    TRect c = ClientRect();
    int h = Height();
    int top = 1;
    if (button_->IsVisualStylesEnabled()) {
        --c.Right;
        top = 0;
    }
    if (Ctl3D())
        button_->SetBounds(c.Right - w, 0, w, BorderStyle() == bsNone ? h : h - 4);
    else
        button_->SetBounds(c.Right - w + 1, top, w, h - 2 * top);
}

void QD_standard_edit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    SetEditRect();
}

void QD_standard_edit::DoEnter()
{
    Update();
    aborted_ = false;
    if (AutoSelect())
        SelectAll();
    TCustomEdit::DoEnter();
    if (save_on_enter_)
        save_contents();
    save_on_enter_ = false;
}

void QD_standard_edit::DoExit()
{
    // The platform's exit event never fires: OnExit with its veto replaces it.
    Update();
    bool allow = true;
    if (OnExit)
        OnExit(this, allow);
    if (allow) {
        save_on_enter_ = true;
        return;
    }
    if (!Visible())
        SetVisible(true);
    if (restore_on_refused_exit())
        return_contents();
    SetFocus();
}

void QD_standard_edit::KeyDown(WORD& key, TShiftState shift)
{
    if (qd_insert_key_hook(insert_mode_, key, shift))
        return;
    if (key == 'A' && shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt))
        Perform(EM_SETSEL, 0, -1);
    TCustomEdit::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        SelectAll();
        aborted_ = true;
    }
    if (key == VK_RETURN)
        select_next();
    if (key == VK_F4 && button_->Visible() && button_->OnClick) {
        key = 0; // taken: the window behind the edit never sees it
        button_->OnClick(button_);
    }
}

void QD_standard_edit::check_char_range(wchar_t& key)
{
    if (char_range_.empty() || key == 0)
        return;
    if (key <= 127 && !std::iswprint(static_cast<wint_t>(key)))
        return;
    if (char_range_.find(key) == std::wstring::npos)
        key = 0;
}

void QD_standard_edit::KeyPress(wchar_t& key)
{
    check_char_range(key);
    if (!insert_mode_ && key != 0 && !qd_is_control_char(key)) {
        overwrite_ = Text();
        int caret = SelStart();
        if (qd_overwrite_text(overwrite_, caret, SelLength(), key)) {
            SetText(overwrite_);
            SetSelStart(caret + 1);
            SetSelLength(0);
            key = 0;
        }
    }
    TCustomEdit::KeyPress(key);
    // A single-line edit takes no line break: Enter only moves on.
    if (key == L'\r')
        key = 0;
}

void QD_standard_edit::erase_background(TMessage& m)
{
    HDC dc = GetDC(Handle());
    RECT client = ClientRect();
    RECT inner = client;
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

void QD_standard_edit::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_ERASEBKGND:
        erase_background(m);
        if (sizing_active)
            return;
        break;
    case WM_PAINT:
        TCustomEdit::WndProc(m);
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
    TCustomEdit::WndProc(m);
    if (m.Msg == WM_SIZE || m.Msg == WM_SETFOCUS)
        SetEditRect();
}

void QD_line_edit::DoExit()
{
    SetModified(Text() != old_text_);
    QD_standard_edit::DoExit();
}
