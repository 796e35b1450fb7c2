/*
 * Implements a tab row and two controls built on it: one switches between child sheets, the other
 * only keeps an index into a list of captions. The base class measures, paints and hit-tests the
 * tabs, and asks the derived class for captions, the current index and the switch itself. User
 * input goes through change_tab, which consults OnChanging before show_tab; fire_change then
 * repaints and raises OnChange. Sheets and page control point at each other, so both destructors
 * undo the link.
 */
#include "platform/dx/page_control.h"

#include "platform/vcl/forms.h"

#include <algorithm>

namespace {

// Drops the ampersands and outer blanks, so " &File " becomes "File"; a caption of blanks alone
// becomes empty.
std::wstring without_accelerators(const std::wstring& caption)
{
    std::wstring plain;
    for (wchar_t c : caption)
        if (c != L'&')
            plain += c;
    const auto first = plain.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return plain.substr(first, plain.find_last_not_of(L" \t") - first + 1);
}

} // namespace

// TcxCustomTabControl ---------------------------------------------------------------------

TcxCustomTabControl::TcxCustomTabControl(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 289, 193);
}

// Painting, mouse hits and caption_part all use these rectangles, so they agree. The control's
// font is assigned first because the widths depend on it. The 12 extra pixels are 6 on each side:
// a 40-pixel text gives a tab from 0 to 52, and the next one starts at 52.
std::vector<TRect> TcxCustomTabControl::tab_rects()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(*Font());
    std::vector<TRect> rects;
    int x = 0;
    for (const std::wstring& caption : tab_captions()) {
        const int width = canvas->TextWidth(without_accelerators(caption)) + 12;
        rects.emplace_back(x, 0, x + width, TabHeight);
        x += width;
    }
    return rects;
}

void TcxCustomTabControl::paint_tabs()
{
    // The tabs as captions side by side on a line; the current one framed
    // and in the control's colour, open towards the client area below it.
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    const std::vector<std::wstring> captions = tab_captions();
    const std::vector<TRect> rects = tab_rects();
    const int current = current_tab();
    auto fill = [canvas](const TRect& r, TColor color) {
        canvas->Brush()->SetColor(color);
        canvas->FillRect(r);
    };
    fill(TRect(client.Left, client.Top, client.Right, client.Top + TabHeight), clBtnFace);
    // Drawn before the tabs, so that the current tab's fill covers its part of the line and looks
    // open below.
    fill(TRect(client.Left, client.Top + TabHeight - 1, client.Right, client.Top + TabHeight), clBtnShadow);
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const TRect& tab = rects[i];
        if (i == current) {
            fill(tab, Color());
            fill(TRect(tab.Left, tab.Top, tab.Right, tab.Top + 1), clBtnShadow);
            fill(TRect(tab.Left, tab.Top, tab.Left + 1, tab.Bottom), clBtnShadow);
            fill(TRect(tab.Right - 1, tab.Top, tab.Right, tab.Bottom), clBtnShadow);
        }
        // A clear brush keeps the text from painting its own background over the tab; solid is set
        // again for the next fill.
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(tab.Left + 6, tab.Top + 4, without_accelerators(captions[i]));
        canvas->Brush()->SetStyle(bsSolid);
    }
}

// Without a handler the change is allowed.
bool TcxCustomTabControl::can_change()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TcxCustomTabControl::change_tab(int index)
{
    const int count = static_cast<int>(tab_captions().size());
    // The handler is asked last, so it isn't called for an invalid index or the tab already
    // current.
    if (index < 0 || index >= count || index == current_tab() || !can_change())
        return;
    show_tab(index);
}

void TcxCustomTabControl::fire_change()
{
    Invalidate();
    if (OnChange)
        OnChange(this);
}

// Compares plain captions, so "&File" finds "File". The first match wins, and without one rect and
// state are left untouched.
bool TcxCustomTabControl::caption_part(const std::wstring& caption, TRect& rect, std::wstring& state)
{
    const std::vector<std::wstring> captions = tab_captions();
    const std::wstring wanted = without_accelerators(caption);
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        if (without_accelerators(captions[i]) != wanted)
            continue;
        rect = tab_rects()[i];
        state = i == current_tab() ? L"selected" : L"";
        return true;
    }
    return false;
}

void TcxCustomTabControl::AdjustClientRect(TRect& rect)
{
    // In a control lower than the tab row the top stops at the bottom, giving an empty rectangle
    // instead of an inverted one.
    rect.Top = std::min(rect.Bottom, rect.Top + TabHeight);
}

void TcxCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A tab is chosen as the button goes down, as the Windows tab control does.
    if (button == mbLeft && y >= 0 && y < TabHeight) {
        const std::vector<TRect> rects = tab_rects();
        for (int i = 0; i < static_cast<int>(rects.size()); ++i)
            if (rects[i].Contains(TPoint(x, y))) {
                if (TabStop() && CanFocus())
                    SetFocus();
                change_tab(i);
                break;
            }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TcxCustomTabControl::WndProc(TMessage& message)
{
    // Ctrl+Tab goes to the next tab and Ctrl+Shift+Tab to the previous one,
    // round the row, while the focus is on the control or inside it.
    if (message.Msg == CM_DIALOGKEY && message.WParam == VK_TAB &&
        KeyDataToShiftState(message.LParam).Contains(ssCtrl)) {
        TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        const int count = static_cast<int>(tab_captions().size());
        if (count > 0 && focused && (focused == this || ContainsControl(focused))) {
            const bool forward = !KeyDataToShiftState(message.LParam).Contains(ssShift);
            const int current = current_tab();
            // Going back adds count - 1 to avoid a negative remainder: with 3 tabs, from 0 it
            // gives (0 + 2) % 3 = 2. With no current tab, either direction picks the first.
            change_tab(current < 0 ? 0 : (current + (forward ? 1 : count - 1)) % count);
            // The key counts as handled even if OnChanging refuses the change.
            message.Result = 1;
            return;
        }
    }
    TCustomControl::WndProc(message);
}

// TcxTabSheet ------------------------------------------------------------------------------

TcxTabSheet::TcxTabSheet(TComponent* owner) : TWinControl(owner)
{
    SetAlign(alClient);
}

// Takes the sheet out of pages_, which holds plain pointers.
TcxTabSheet::~TcxTabSheet()
{
    if (page_control_)
        page_control_->remove_page(this);
}

void TcxTabSheet::SetPageControl(TcxPageControl* control)
{
    if (control == page_control_)
        return;
    // The old control drops the sheet before the new link is set. Insertion comes last, since it
    // may activate the sheet at once and needs its parent in place.
    if (page_control_)
        page_control_->remove_page(this);
    page_control_ = control;
    SetParent(control);
    if (control)
        control->insert_page(this);
}

// TcxPageControl ---------------------------------------------------------------------------

TcxPageControl::TcxPageControl(TComponent* owner) : TcxCustomTabControl(owner) {}

// A sheet destroyed later then skips remove_page, which would otherwise run on a control that is
// gone.
TcxPageControl::~TcxPageControl()
{
    for (TcxTabSheet* page : pages_)
        page->page_control_ = nullptr;
}

// The first sheet becomes active without asking OnChanging; later ones join hidden.
void TcxPageControl::insert_page(TcxTabSheet* page)
{
    pages_.push_back(page);
    if (!active_page_)
        activate(page);
    else
        page->SetVisible(false);
    Invalidate();
}

void TcxPageControl::remove_page(TcxTabSheet* page)
{
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    if (active_page_ == page) {
        // Cleared before activate, which would otherwise look for the focus in the sheet that is
        // leaving. The first remaining sheet takes over; if none is left, OnChange isn't raised.
        active_page_ = nullptr;
        if (!pages_.empty())
            activate(pages_.front());
    }
    Invalidate();
}

// Ignores a sheet of another control. Null is accepted and leaves every sheet hidden, if
// OnChanging agrees.
void TcxPageControl::SetActivePage(TcxTabSheet* page)
{
    if (page && page->PageControl() != this)
        return;
    if (page == active_page_ || !can_change())
        return;
    activate(page);
}

void TcxPageControl::activate(TcxTabSheet* page)
{
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    // Read before the visibility changes, while the focus is still where the user left it. Only
    // focus inside the old sheet is moved: to the new sheet's first control, or to the tab control
    // if that can't take it.
    const bool focus_on_old = active_page_ && focused && active_page_->ContainsControl(focused);
    active_page_ = page;
    for (TcxTabSheet* each : pages_)
        each->SetVisible(each == page);
    if (focus_on_old && page) {
        if (TWinControl* first = page->FindNextControl(nullptr, true, true, false); first && first->CanFocus())
            first->SetFocus();
        else if (CanFocus())
            SetFocus();
    }
    fire_change();
}

void TcxPageControl::show_tab(int index)
{
    activate(pages_[index]);
}

// Same order as pages_, so a tab's index is also its sheet's index in show_tab.
std::vector<std::wstring> TcxPageControl::tab_captions() const
{
    std::vector<std::wstring> captions;
    for (TcxTabSheet* page : pages_)
        captions.push_back(page->Caption());
    return captions;
}

int TcxPageControl::ActivePageIndex() const
{
    auto at = std::find(pages_.begin(), pages_.end(), active_page_);
    return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

void TcxPageControl::SetActivePageIndex(int index)
{
    // An index out of range asks for no active page, whereas TcxTabControl::SetTabIndex ignores
    // one, apart from -1.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

void TcxPageControl::Paint()
{
    paint_tabs();
}

// TcxTabControl ----------------------------------------------------------------------------

TcxTabControl::TcxTabControl(TComponent* owner) : TcxCustomTabControl(owner), tabs_(std::make_unique<TStringList>()) {}

// Here -1 is valid and means no current tab.
void TcxTabControl::SetTabIndex(int index)
{
    if (index < -1 || index >= tabs_->Count() || index == tab_index_ || !can_change())
        return;
    show_tab(index);
}

void TcxTabControl::show_tab(int index)
{
    // Stored before fire_change, so an OnChange handler already reads the new index.
    tab_index_ = index;
    fire_change();
}

std::vector<std::wstring> TcxTabControl::tab_captions() const
{
    std::vector<std::wstring> captions;
    for (int i = 0; i < tabs_->Count(); ++i)
        captions.push_back(tabs_->Strings(i));
    return captions;
}

void TcxTabControl::Paint()
{
    // The whole area is filled first, because paint_tabs covers only the tab row.
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    paint_tabs();
}
