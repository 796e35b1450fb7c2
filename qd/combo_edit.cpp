/*
 * Joins an edit with a pop-up list that is drawn by its owner and may have several columns. The
 * focus is meant to stay in the edit: WndProc passes navigation keys to the list before the edit's
 * own KeyDown, which then copies the chosen item into the text. setDroppedDown is the common way
 * to open and close, and dropped_ tells the key and message handlers which state holds. Item texts
 * arrive in Windows-1250 and are widened before they are compared, measured or drawn.
 */
#include "qd/combo_edit.h"

#include "platform/vcl/forms.h"
#include "platform/win/syscolors.h"
#include "qd/code_page.h"
#include "qd/drawing.h"

#include <algorithm>

namespace {

// One completion at a time in the whole process: the completed text's own
// change must not complete again.
bool completing = false;

} // namespace

QD_drop_down_window::QD_drop_down_window(TComponent* owner) : THintWindow(owner) { SetBorderWidth(0); }

void QD_drop_down_window::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST;
}

// The content is made a child that fills the window before the window itself appears.
void QD_drop_down_window::Show()
{
    if (content) {
        content->SetParent(this);
        content->SetAlign(alClient);
        content->SetVisible(true);
    }
    SetVisible(true);
}

void QD_drop_down_window::WndProc(TMessage& m)
{
    // The message is posted, not sent, so the edit takes the focus only after this activation has
    // been handled. The base class does not see the activation.
    if (m.Msg == WM_ACTIVATE && LOWORD(m.WParam) != WA_INACTIVE) {
        // The pop-up never keeps the activation: its edit takes it back.
        if (HWND parent = ParentWindow())
            PostMessageW(parent, QD_MSG_DROP_DOWN_ACTIVATED, 0, 0);
        return;
    }
    THintWindow::WndProc(m);
    // LParam names the control that was clicked; a click on the content must leave the window
    // open.
    if (m.Msg == CM_CANCELMODE && reinterpret_cast<TControl*>(m.LParam) != content)
        SetVisible(false);
}

QD_combo_edit::QD_combo_edit(TComponent* owner) : QD_multi_edit(owner)
{
    window_ = new QD_drop_down_window(this);
    // The list has no owner, so the destructor of this class has to delete it.
    list_ = new QD_list_box(nullptr);
    list_->SetParent(window_);
    window_->content = list_;
    list_->SetBorderStyle(bsSingle);
    list_->SetCtl3D(false);
    list_->SetStyle(lbOwnerDrawVariable);
    list_->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { list_mouse_down(b, s, x, y); };
    // Releasing the mouse over the list gives the focus back to the edit.
    list_->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (Visible() && CanFocus())
            SetFocus();
    };
    list_->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { list_mouse_move(s, x, y); };
    list_->OnMeasureItem = [this](TWinControl*, int index, int& height) { height = measure_item(index); };
    list_->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
        draw_item(index, rect, state);
    };
    Button()->OnClick = [this](TObject*) { setDroppedDown(!dropped_); };
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = GetSysColor(COLOR_BTNFACE);
    // Made once and used for all separator lines; the destructor releases it.
    dotted_pen_ = ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &brush, 0, nullptr);
}

QD_combo_edit::~QD_combo_edit()
{
    // The list goes first because the window is its parent.
    delete list_;
    list_ = nullptr;
    delete window_;
    window_ = nullptr;
    if (dotted_pen_)
        DeleteObject(dotted_pen_);
}

std::wstring QD_combo_edit::item_text(int index) { return w1250_to_wide(list_->GetString(index, 0, nullptr)); }

// Finds the first item that begins with the text, case included. An empty text would match every
// item, so it is ruled out first.
int QD_combo_edit::findItem(const std::wstring& text)
{
    if (text.empty())
        return -1;
    int count = list_->get_count();
    for (int i = 0; i < count; ++i)
        if (item_text(i).starts_with(text))
            return i;
    return -1;
}

bool QD_combo_edit::SelectItem(const std::wstring& text)
{
    // Without a match the list keeps its present selection.
    int index = findItem(text);
    if (index < 0)
        return false;
    list_->SetItemIndex(index);
    return true;
}

int QD_combo_edit::measure_item(int index)
{
    // Column 0 gets what the others leave: a control 200 wide with one more column of 60 gives 200
    // - 6 - 60 = 134.
    int width = Width() - 6;
    for (int c = 1; c < list_->col_count(); ++c)
        width -= list_->get_col_widths(c);
    // A virtual list is not asked for its texts; a short sample gives every row the same one-line
    // height.
    std::wstring text = list_->Virtual() ? std::wstring(L"My") : item_text(index);
    RECT r{0, 0, std::max(width, 1), 0};
    HDC dc = GetDC(list_->Handle());
    HGDIOBJ old = SelectObject(dc, list_->Font()->Handle());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(list_->Handle(), dc);
    // The 6 pixels are the margins of 3 above and below the text in draw_item.
    return (r.bottom - r.top) + 6;
}

void QD_combo_edit::setDropDownPosition()
{
    TPoint top_left = ClientToScreen(TPoint(-1, Height() - 1));
    // Only the first rows are measured, at most DropDownCount; the rest are reached by scrolling.
    int n = std::min(DropDownCount, list_->get_count());
    int height = 3;
    for (int i = 0; i < n; ++i)
        height += measure_item(i);
    int width = window_->Width() + 1;
    // The list goes below the edit if it fits, else above it. With a desktop height of 1080, a top
    // of 1000, a list of 103 and an edit of 24, it would end at 1103, so it starts at 1000 - 24 -
    // 103 = 873.
    if (Screen->DesktopHeight() >= top_left.y + height)
        window_->SetBounds(top_left.x, top_left.y, width, height);
    else
        window_->SetBounds(top_left.x, top_left.y - Height() - height, width, height);
}

void QD_combo_edit::setDroppedDown(bool open)
{
    if (open) {
        if (!get_show_button())
            return;
        dropped_ = true;
        // The width must be set before setDropDownPosition, which reads it from the window.
        window_->SetWidth(std::max(MinDropWidth, Width()));
        list_->SetColor(Color());
        setDropDownPosition();
        SelectItem(Text());
        // The pointer over the list is the arrow, whatever the edit showed.
        window_->SetCursor(crArrow);
        list_->SetCursor(crArrow);
        if (OnDropDown)
            OnDropDown(this);
        window_->SetParentWindow(Handle());
        window_->Show();
        return;
    }
    // Closing a closed list does nothing, so OnDropUp comes once for each opening.
    if (!dropped_)
        return;
    dropped_ = false;
    window_->SetVisible(false);
    if (OnDropUp)
        OnDropUp(this);
}

void QD_combo_edit::Change()
{
    const std::wstring text = Text();
    // A zero last_key_ means that the change did not come from a key. Delete and Backspace are
    // left out because completion would put back what they had just removed.
    if (AutoComplete && !completing && last_key_ != 0 && last_key_ != VK_DELETE && last_key_ != VK_BACK &&
        last_key_ != VK_RETURN && !text.empty()) {
        completing = true;
        int index = findItem(text);
        int typed = static_cast<int>(text.size());
        if (index >= 0) {
            last_key_ = 0;
            std::wstring completed = item_text(index);
            SetText(completed);
            SetSelStart(typed);
            // The added part is selected so that the next character replaces it: "Wa" completed to
            // "Warka" selects 3 characters from position 2.
            SetSelLength(static_cast<int>(completed.size()) - typed);
            completing = false;
            return;
        }
        completing = false;
    }
    QD_multi_edit::Change();
}

void QD_combo_edit::list_key(WORD key)
{
    int count = list_->get_count();
    if (count == 0)
        return;
    int index = list_->ItemIndex();
    // A page is one row less than the list shows, so one row stays in view, and at least 1.
    int page = std::max(1, DropDownCount - 1);
    switch (key) {
    case VK_UP: index = std::max(0, index - 1); break;
    case VK_DOWN: index = std::min(count - 1, index + 1); break;
    case VK_PRIOR: index = std::max(0, index - page); break;
    // No selection, -1, counts as row 0: with DropDownCount 8 the page is 7 and the selection goes
    // to row 7, or to the last row of a shorter list.
    case VK_NEXT: index = std::min(count - 1, (index < 0 ? 0 : index) + page); break;
    case VK_HOME: index = 0; break;
    case VK_END: index = count - 1; break;
    default: return;
    }
    list_->SetItemIndex(index);
}

void QD_combo_edit::KeyDown(WORD& key, TShiftState shift)
{
    last_key_ = key;
    if (dropped_ && list_->get_count() > 0) {
        switch (key) {
        case VK_RETURN:
            setDroppedDown(false);
            key = 0;
            // The character message of the same Enter is still to come; KeyPress drops it by this
            // flag.
            swallow_return_ = true;
            // Choosing in a grid's editor may end the cell edit as well.
            if (ExitAfterCloseUp && gridCapability().grid())
                gridCapability().finish_with(VK_RETURN);
            return;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
            // WndProc has already moved the selection through list_key, so this is the new item,
            // not the previous one.
            if (int index = list_->ItemIndex(); index >= 0) {
                SetText(item_text(index));
                SelectAll();
            }
            key = 0;
            return;
        default: break;
        }
    }
    QD_multi_edit::KeyDown(key, shift);
}

void QD_combo_edit::KeyPress(wchar_t& key)
{
    // The Enter that closed the list breaks no line.
    if (swallow_return_ && key == L'\r')
        key = 0;
    // Any character clears the flag, so it cannot affect a later Enter.
    swallow_return_ = false;
    QD_multi_edit::KeyPress(key);
}

void QD_combo_edit::DoEnter()
{
    if (AutoDropDown)
        setDroppedDown(true);
    QD_multi_edit::DoEnter();
}

void QD_combo_edit::DoExit()
{
    setDroppedDown(false);
    QD_multi_edit::DoExit();
}

void QD_combo_edit::list_mouse_down(TMouseButton, TShiftState, int x, int y)
{
    // With true, a point below the last item gives -1 and the text stays as it was.
    int index = list_->ItemAtPos(TPoint(x, y), true);
    if (index >= 0) {
        SetText(item_text(index));
        SelectAll();
    }
    if (ExitAfterCloseUp && gridCapability().grid())
        gridCapability().finish_with(0);
    else if (CanFocus())
        SetFocus();
    setDroppedDown(false);
}

void QD_combo_edit::list_mouse_move(TShiftState, int x, int y)
{
    // Windows also sends mouse moves when the pointer has not moved, for instance when a window
    // appears under it. Acting on them would undo a selection made with the keys.
    if (x == last_x_ && y == last_y_)
        return;
    last_x_ = x;
    last_y_ = y;
    int index = list_->ItemAtPos(TPoint(x, y), true);
    if (index >= 0 && index != list_->ItemIndex())
        list_->SetItemIndex(index);
}

void QD_combo_edit::draw_item(int index, const TRect& rect, TOwnerDrawState state)
{
    TCanvas* canvas = list_->Canvas();
    HDC dc = select_canvas_font(canvas);
    TColor color = Color();
    // The colour starts as the edit's own and is passed by address so that the row can have its
    // own. The call must therefore come before the background is drawn.
    std::wstring first = w1250_to_wide(list_->GetString(index, 0, &color));
    RECT r = rect;
    if (state.Contains(odSelected)) {
        draw_vertical_gradient(dc, r, lighten_color(clHighlight, -20), lighten_color(clHighlight, 20));
    } else {
        draw_vertical_gradient(dc, r, lighten_color(color, -20), lighten_color(color, 20));
        HGDIOBJ old = SelectObject(dc, dotted_pen_);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.right, r.bottom - 1);
        SelectObject(dc, old);
    }
    RECT area{r.left + 3, r.top + 3, r.right, r.bottom - 3};
    SetBkMode(dc, TRANSPARENT);
    // Virtual rows have one-line height, so long texts end in an ellipsis; other rows were
    // measured with word wrap and are drawn the same way.
    const UINT format = DT_NOPREFIX | (list_->Virtual() ? (DT_END_ELLIPSIS | DT_SINGLELINE) : DT_WORDBREAK);
    // Columns are cut off from the right and column 0 gets the rest. With an area from 3 to 200
    // and widths of 60 and 40 for columns 1 and 2, column 2 takes 160 to 200, column 1 takes 100
    // to 160 and the first text 3 to 100.
    for (int c = list_->col_count() - 1; c >= 1; --c) {
        int width = list_->get_col_widths(c);
        RECT column{area.right - width, area.top, area.right, area.bottom};
        HGDIOBJ old = SelectObject(dc, dotted_pen_);
        MoveToEx(dc, column.left, area.top - 2, nullptr);
        LineTo(dc, column.left, area.bottom + 2);
        SelectObject(dc, old);
        std::wstring text = w1250_to_wide(list_->GetString(index, c, nullptr));
        RECT inner{column.left + 3, column.top, column.right, column.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner, format);
        area.right = column.left;
    }
    DrawTextW(dc, first.c_str(), static_cast<int>(first.size()), &area, format);
}

void QD_combo_edit::WndProc(TMessage& m)
{
    if (m.Msg == WM_MOUSEWHEEL) {
        // Only the direction of the wheel counts: each message scrolls one row, and the edit does
        // not see it.
        int top = list_->TopIndex() + (GET_WHEEL_DELTA_WPARAM(m.WParam) < 0 ? 1 : -1);
        list_->SetTopIndex(std::max(0, top));
        m.Result = 0;
        return;
    }
    // This must precede the base class, whose handling leads to KeyDown, where the new selection
    // is read.
    if (m.Msg == WM_KEYDOWN && dropped_)
        list_key(static_cast<WORD>(m.WParam));
    QD_multi_edit::WndProc(m);
    switch (m.Msg) {
    case WM_SIZE:
        if (dropped_)
            setDropDownPosition();
        break;
    // A moved edit would leave its pop-up behind, so the list closes.
    case WM_WINDOWPOSCHANGED:
        if (dropped_)
            setDroppedDown(false);
        break;
    case QD_MSG_DROP_DOWN_ACTIVATED:
        if (Visible() && CanFocus())
            SetFocus();
        break;
    case CM_CANCELMODE:
        // A click on the list is left to list_mouse_down, which takes the item before it closes
        // the list.
        if (dropped_ && reinterpret_cast<TControl*>(m.LParam) != list_) {
            setDroppedDown(false);
            if (CanFocus())
                SetFocus();
        }
        break;
    default: break;
    }
}
