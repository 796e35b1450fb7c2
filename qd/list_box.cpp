/*
 * Runs a list box in two modes: ordinary, with the strings held by the window, or virtual, with
 * just a count in the window and texts fetched through OnGetData on demand. The mode is a window
 * style, so changing it recreates the window, and CreateWnd then sends the count again. Texts
 * travel in 8-bit form through buffer_ and are converted where they meet the window. Painting and
 * text requests both watch the top index to report scrolling.
 */
#include "qd/list_box.h"

#include "qd/code_page.h"

#include <cstring>

namespace {

// Shared by all list boxes: the last first visible item seen, and whether
// its change is being reported.
int last_top_index = 0;
bool reporting_top_index = false;

} // namespace

QD_list_box::QD_list_box(TComponent* owner) : TListBox(owner) {}

int QD_list_box::get_count() const { return virtual_ ? count_ : Items()->Count(); }

void QD_list_box::set_count(int count)
{
    count_ = count;
    // Without a window the count is just kept; CreateWnd sends it later.
    if (!reading() && HandleAllocated())
        Perform(LB_SETCOUNT, static_cast<WPARAM>(count < 0 ? 0 : count), 0);
}

void QD_list_box::set_virtual(bool value)
{
    if (value == virtual_)
        return;
    virtual_ = value;
    if (!reading() && HandleAllocated())
        RecreateWnd();
}

// Added columns start 50 wide, existing ones keep their width, and a negative count leaves none.
void QD_list_box::set_col_count(int count) { col_widths_.resize(count < 0 ? 0 : static_cast<size_t>(count), 50); }

void QD_list_box::set_col_widths(int index, int width)
{
    if (index >= 0 && index < col_count())
        col_widths_[static_cast<size_t>(index)] = width;
}

int QD_list_box::get_col_widths(int index) const
{
    return index >= 0 && index < col_count() ? col_widths_[static_cast<size_t>(index)] : 0;
}

const std::string& QD_list_box::GetString(int index, int column, TColor* color)
{
    buffer_.clear();
    if (virtual_) {
        if (OnGetData)
            OnGetData(this, index, column, buffer_, color);
    } else if (index >= 0 && index < Items()->Count()) {
        // Ordinary items have one text, so column and colour are ignored here.
        buffer_ = wide_to_w1250(Items()->Get(index));
    }
    return buffer_;
}

void QD_list_box::ResetContent()
{
    if (!virtual_)
        Perform(LB_RESETCONTENT, 0, 0);
}

void QD_list_box::set_color(int index, TColor value)
{
    if (index < 0 || index > QD_COLOR_ACTV_BKGR)
        return;
    colors_.value[index] = value;
    Update();
}

void QD_list_box::Update()
{
    qd_apply_edit_colors(this, colors_, Focused(), false);
    TListBox::Update();
}

void QD_list_box::DoEnter()
{
    Update();
    TListBox::DoEnter();
}

void QD_list_box::DoExit()
{
    Update();
    TListBox::DoExit();
}

void QD_list_box::KeyPress(wchar_t& key)
{
    TListBox::KeyPress(key);
    // Tested after the base call, so a key handler that changes the key can stop the move.
    if (key == L'\r')
        select_next();
}

void QD_list_box::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    if (!virtual_) {
        params.Style &= ~LBS_NODATA;
        params.Style |= LBS_HASSTRINGS;
    } else {
        // LBS_NODATA is valid only for an owner-drawn list without LBS_HASSTRINGS.
        params.Style &= ~(LBS_NODATA | LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE | LBS_OWNERDRAWFIXED | 0x02);
        params.Style |= LBS_NODATA | LBS_OWNERDRAWVARIABLE | LBS_OWNERDRAWFIXED;
    }
}

void QD_list_box::CreateWnd()
{
    TListBox::CreateWnd();
    if (virtual_)
        set_count(count_);
}

void QD_list_box::check_top_index()
{
    int top = TopIndex();
    if (top == last_top_index)
        return;
    reporting_top_index = true;
    int old = last_top_index;
    // Stored before the event, so a nested check during the handler finds no change and does not
    // report again.
    last_top_index = top;
    if (OnTopIndexChanged)
        OnTopIndexChanged(this, old, top);
    reporting_top_index = false;
}

void QD_list_box::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (virtual_)
        check_top_index();
    TListBox::DrawItem(Index, Rect, State);
}

void QD_list_box::WndProc(TMessage& m)
{
    if ((m.Msg == LB_GETTEXT || m.Msg == LB_GETTEXTLEN) && virtual_ && OnGetData) {
        m.Result = LB_ERR;
        check_top_index();
        // True only when the handler itself led to this request; it is answered with LB_ERR.
        if (reporting_top_index)
            return;
        buffer_.clear();
        OnGetData(this, static_cast<int>(m.WParam), 0, buffer_, nullptr);
        std::wstring text = w1250_to_wide(buffer_);
        // The terminator is copied but not counted: a 5-character text writes 6 wide characters
        // and returns 5.
        if (m.Msg == LB_GETTEXT && m.LParam)
            std::memcpy(reinterpret_cast<wchar_t*>(m.LParam), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        m.Result = static_cast<LRESULT>(text.size());
        return;
    }
    TListBox::WndProc(m);
}
