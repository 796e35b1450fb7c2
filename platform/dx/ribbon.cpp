/*
 * Keeps the ribbon's tabs and contexts and paints the control. Adding an item or replacing the
 * skin only invalidates it, and the next Paint draws the background and then the tab captions over
 * it.
 */
#include "platform/dx/ribbon.h"

TdxRibbon::TdxRibbon(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 400, 120);
}

TdxRibbon::~TdxRibbon() = default;

TdxRibbonTab* TdxRibbon::AddTab(const std::wstring& caption)
{
    tabs_.push_back(std::make_unique<TdxRibbonTab>());
    tabs_.back()->SetCaption(caption);
    Invalidate();
    // The ribbon owns the tab; the pointer survives later additions, since only the vector's
    // unique_ptrs move when it grows.
    return tabs_.back().get();
}

TdxRibbonContext* TdxRibbon::AddContext(const std::wstring& caption)
{
    contexts_.push_back(std::make_unique<TdxRibbonContext>());
    contexts_.back()->SetCaption(caption);
    Invalidate();
    return contexts_.back().get();
}

void TdxRibbon::SetColorScheme(std::unique_ptr<TdxCustomRibbonSkin> skin)
{
    color_scheme_ = std::move(skin);
    Invalidate();
}

void TdxRibbon::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    if (color_scheme_)
        color_scheme_->DrawSmallButton(canvas->Handle(), r, 0);
    else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }
    // The tab captions side by side along the top.
    canvas->Brush()->SetStyle(bsClear);
    int x = 4;
    for (const auto& tab : tabs_) {
        canvas->TextOut(x, 2, tab->Caption());
        // A caption 30 pixels wide at x 4 puts the next one at 46.
        x += canvas->TextWidth(tab->Caption()) + 12;
    }
}
