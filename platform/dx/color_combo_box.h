// The colour combo box of the library, as far as a window's texts reach it.
#pragma once

#include "platform/vcl/controls.h"

class TcxColorComboBox : public TCustomControl {
public:
    explicit TcxColorComboBox(TComponent* owner);
    TColor ColorValue() const { return color_value_; }
    void SetColorValue(TColor color);

protected:
    void Paint() override;

private:
    TColor color_value_ = clBlack;
};
