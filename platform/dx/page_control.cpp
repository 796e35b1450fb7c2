#include "platform/dx/page_control.h"

#include <algorithm>

namespace {

// The tabs as captions side by side, the chosen one in the control's colour.
void paint_tabs(TCanvas* canvas, const TRect& client, TColor color, const std::vector<std::wstring>& captions,
                int chosen)
{
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(TRect(client.Left, client.Top, client.Right, client.Top + TcxPageControl::TabHeight));
    int x = client.Left;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        int width = canvas->TextWidth(captions[i]) + 12;
        TRect tab(x, client.Top, x + width, client.Top + TcxPageControl::TabHeight);
        canvas->Brush()->SetColor(i == chosen ? color : clBtnFace);
        canvas->FillRect(tab);
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(tab.Left + 6, tab.Top + 4, captions[i]);
        canvas->Brush()->SetStyle(bsSolid);
        x += width;
    }
}

}  // namespace

TcxTabSheet::TcxTabSheet(TComponent* owner) : TWinControl(owner)
{
    SetAlign(alClient);
}

TcxTabSheet::~TcxTabSheet()
{
    if (page_control_)
        page_control_->remove_page(this);
}

void TcxTabSheet::SetPageControl(TcxPageControl* control)
{
    if (control == page_control_)
        return;
    if (page_control_)
        page_control_->remove_page(this);
    page_control_ = control;
    SetParent(control);
    if (control)
        control->insert_page(this);
}

TcxPageControl::TcxPageControl(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 289, 193);
}

TcxPageControl::~TcxPageControl()
{
    for (TcxTabSheet* page : pages_)
        page->page_control_ = nullptr;
}

void TcxPageControl::insert_page(TcxTabSheet* page)
{
    pages_.push_back(page);
    if (!active_page_)
        SetActivePage(page);
    else
        page->SetVisible(false);
    Invalidate();
}

void TcxPageControl::remove_page(TcxTabSheet* page)
{
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    if (active_page_ == page) {
        active_page_ = nullptr;
        if (!pages_.empty())
            SetActivePage(pages_.front());
    }
    Invalidate();
}

void TcxPageControl::SetActivePage(TcxTabSheet* page)
{
    if (page && page->PageControl() != this)
        return;
    if (page == active_page_)
        return;
    active_page_ = page;
    for (TcxTabSheet* each : pages_)
        each->SetVisible(each == page);
    Invalidate();
    if (OnChange)
        OnChange(this);
}

int TcxPageControl::ActivePageIndex() const
{
    auto at = std::find(pages_.begin(), pages_.end(), active_page_);
    return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

void TcxPageControl::SetActivePageIndex(int index)
{
    SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

void TcxPageControl::AdjustClientRect(TRect& rect)
{
    rect.Top = std::min(rect.Bottom, rect.Top + TabHeight);
}

void TcxPageControl::Paint()
{
    std::vector<std::wstring> captions;
    for (TcxTabSheet* page : pages_)
        captions.push_back(page->Caption());
    paint_tabs(Canvas(), ClientRect(), Color(), captions, ActivePageIndex());
}

TcxTabControl::TcxTabControl(TComponent* owner) : TCustomControl(owner), tabs_(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 289, 193);
}

void TcxTabControl::SetTabIndex(int index)
{
    if (index < -1 || index >= tabs_->Count() || index == tab_index_)
        return;
    tab_index_ = index;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TcxTabControl::AdjustClientRect(TRect& rect)
{
    rect.Top = std::min(rect.Bottom, rect.Top + TcxPageControl::TabHeight);
}

void TcxTabControl::Paint()
{
    TRect client = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(client);
    std::vector<std::wstring> captions;
    for (int i = 0; i < tabs_->Count(); ++i)
        captions.push_back(tabs_->Strings(i));
    paint_tabs(Canvas(), client, Color(), captions, tab_index_);
}
