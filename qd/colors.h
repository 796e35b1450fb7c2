// The sixteen indexed colours that library controls publish as Colors.
#pragma once

#include "platform/vcl/graphics.h"

// Indices of QD_Colors.
enum QD_ColorIndex {
    QD_BORDER_HI = 0,
    QD_BORDER_LO = 1,
    QD_GRADIENT_HI = 2,
    QD_GRADIENT_LO = 3,
    QD_SEL_GRADIENT_HI = 4,
    QD_SEL_GRADIENT_MID = 5,
    QD_SEL_GRADIENT_LO = 6,
    QD_FOCUS_GRADIENT_HI = 7,
    QD_FOCUS_GRADIENT_MID = 8,
    QD_FOCUS_GRADIENT_LO = 9,
    QD_ERROR_COLOR = 10,
    QD_LINE_COLOR = 11,
    QD_HEADER_BORDER_LO = 12,
    QD_HEADER_BORDER_HI = 13,
    QD_FOCUSED_BORDER = 14,
    QD_BACKGROUND = 15,
    QD_COLOR_COUNT = 16
};

// A colour set with a change notification; a new set holds the defaults.
class QD_Colors : public TPersistent {
public:
    QD_Colors();

    // Stores colour number index, then fires OnChange when assigned.
    void set_color(int index, TColor color);
    TColor color(int index) const { return index >= 0 && index < QD_COLOR_COUNT ? colors_[index] : clNone; }
    // Copies all colours from another QD_Colors; fires OnChange in any case.
    void Assign(TPersistent* source) override;
    // The top and bottom colours (RGB) of a normal gradient face.
    void get_gradient_colors(COLORREF& high, COLORREF& low) const;
    const TClassInfo* ClassInfo() const override;

    TColor BorderHi() const { return colors_[QD_BORDER_HI]; }
    TColor BorderLo() const { return colors_[QD_BORDER_LO]; }
    TColor GradientHi() const { return colors_[QD_GRADIENT_HI]; }
    TColor GradientLo() const { return colors_[QD_GRADIENT_LO]; }
    TColor SelGradientHi() const { return colors_[QD_SEL_GRADIENT_HI]; }
    TColor SelGradientMid() const { return colors_[QD_SEL_GRADIENT_MID]; }
    TColor SelGradientLo() const { return colors_[QD_SEL_GRADIENT_LO]; }
    TColor FocusGradientHi() const { return colors_[QD_FOCUS_GRADIENT_HI]; }
    TColor FocusGradientMid() const { return colors_[QD_FOCUS_GRADIENT_MID]; }
    TColor FocusGradientLo() const { return colors_[QD_FOCUS_GRADIENT_LO]; }
    TColor FocusedBorder() const { return colors_[QD_FOCUSED_BORDER]; }
    TColor ErrorColor() const { return colors_[QD_ERROR_COLOR]; }
    TColor LineColor() const { return colors_[QD_LINE_COLOR]; }
    TColor HeaderBorderLo() const { return colors_[QD_HEADER_BORDER_LO]; }
    TColor HeaderBorderHi() const { return colors_[QD_HEADER_BORDER_HI]; }
    TColor Background() const { return colors_[QD_BACKGROUND]; }

    // The default of colour number index.
    static TColor default_color(int index);

    TNotifyEvent OnChange;

private:
    TColor colors_[QD_COLOR_COUNT];
};
