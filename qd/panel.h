// The panel every library and plugin form is laid out with: bevels in two
// colours of its own, a vertical gradient or plain face, optionally
// transparent, and no background erase.
#pragma once

#include "platform/vcl/extctrls.h"

class QD_Panel : public TPanel {
public:
    explicit QD_Panel(TComponent* owner);

    TColor ColorBorderLo() const { return border_lo_; }
    TColor ColorBorderHi() const { return border_hi_; }
    bool Transparent() const { return transparent_; }
    TColor ColorGradientLo() const { return gradient_lo_; }
    TColor ColorGradientHi() const { return gradient_hi_; }

    // Index 0 sets ColorBorderLo, 1 ColorBorderHi; others are ignored.
    void set_colors(int index, TColor color);
    // Index 0 sets ColorGradientLo, 1 ColorGradientHi; others are ignored.
    void set_grad(int index, TColor color);
    void set_transparent(bool value);

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;

private:
    void paint_parent_background();
    TColor border_lo_ = clBtnShadow;
    TColor border_hi_ = clBtnHighlight;
    bool transparent_ = false;
    TColor gradient_lo_ = 0; // 0: unset
    TColor gradient_hi_ = 0;
};
