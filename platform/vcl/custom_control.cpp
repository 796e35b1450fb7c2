// Controls that paint on a canvas, and the canvas of a control.
#include "platform/vcl/controls.h"

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

void TControlCanvas::FreeHandle()
{
    if (own_dc_) {
        HDC dc = own_dc_;
        own_dc_ = nullptr;
        if (HandleAllocated() && Handle() == dc)
            SetHandle(nullptr);
        ReleaseDC(nullptr, dc);
    }
}

void TControlCanvas::CreateHandle()
{
    // Outside painting the canvas measures on a DC of the control's window.
    FreeHandle();
    TWinControl* window = dynamic_cast<TWinControl*>(control_);
    if (!window)
        window = control_->Parent();
    HWND w = window && window->HandleAllocated() ? window->Handle() : nullptr;
    own_dc_ = GetDC(w);
    if (window != control_ && control_) {
        SetViewportOrgEx(own_dc_, control_->Left(), control_->Top(), nullptr);
        IntersectClipRect(own_dc_, 0, 0, control_->Width(), control_->Height());
    }
    SetHandle(own_dc_);
}

// Lends the DC of a paint to the canvas for the length of the painting.
static void paint_with(TControlCanvas& canvas, HDC dc, const std::function<void()>& paint)
{
    canvas.Lock();
    canvas.FreeHandle();
    canvas.SetHandle(dc);
    struct Restore {
        TControlCanvas& c;
        ~Restore()
        {
            c.SetHandle(nullptr);
            c.Unlock();
        }
    } restore{canvas};
    paint();
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this))
{
}

TCustomControl::~TCustomControl()
{
    canvas_.reset();
}

void TCustomControl::PaintWindow(HDC dc)
{
    paint_with(*canvas_, dc, [this] { Paint(); });
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(this))
{
}

TGraphicControl::~TGraphicControl()
{
    canvas_.reset();
}

void TGraphicControl::WndProc(TMessage& m)
{
    if (m.Msg == WM_PAINT) {
        if (m.WParam && !HasState(csDestroying))
            paint_with(*canvas_, reinterpret_cast<HDC>(m.WParam), [this] { Paint(); });
        return;
    }
    TControl::WndProc(m);
}
