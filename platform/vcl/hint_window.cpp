/*
 * Shows a text in a top-level tool-tip window that does not take the activation. CalcHintRect
 * measures the text from (0, 0), and ActivateHint takes a screen rectangle and keeps the text as
 * the caption, which Paint reads back when it draws. The styles chosen in CreateParams reach
 * CreateWindowHandle, which turns them into Qt window flags and remembers whether Paint has to
 * draw the frame.
 */
#include "platform/vcl/hint_window.h"

#include "platform/win/gdi.h"

#include <QWidget>

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetVisible(false);
    SetParentColor(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Assigned, not or-ed: no style bit set by the base class survives.
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = nullptr;
}

void THintWindow::CreateWindowHandle(const TCreateParams& params)
{
    border_ = (params.Style & WS_BORDER) != 0;
    TCustomControl::CreateWindowHandle(params);
    HWND w = Handle();
    Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint;
    if (params.ExStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    // Qt hides a widget whose window flags change, so this has to come before the show in
    // ActivateHint.
    w->setWindowFlags(flags);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::wstring& AHint, void*)
{
    Canvas()->SetFont(*Font());
    RECT r{0, 0, MaxWidth, 0};
    DrawTextW(Canvas()->Handle(), AHint.c_str(), static_cast<int>(AHint.size()), &r,
              DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Paint insets the text by 2 on the left and right. A text measured 100 wide gives 106, which
    // leaves 102 for drawing, so the lines break where they were measured.
    r.right += 6;
    r.bottom += 2;
    return TRect(r);
}

void THintWindow::ActivateHint(const TRect& Rect, const std::wstring& AHint)
{
    SetCaption(AHint);
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    HWND w = Handle();
    SetVisible(true);
    w->show();
    w->raise();
    Invalidate();
}

void THintWindow::ActivateHintData(const TRect& Rect, const std::wstring& AHint, void*) { ActivateHint(Rect, AHint); }

void THintWindow::ReleaseHandle()
{
    SetVisible(false);
    DestroyHandle();
}

void THintWindow::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (border_) {
        canvas->Brush()->SetColor(clWindowFrame);
        canvas->FrameRect(r);
    }
    canvas->SetFont(*Font());
    canvas->Brush()->SetStyle(bsClear);
    std::wstring text = Caption();
    RECT tr{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
