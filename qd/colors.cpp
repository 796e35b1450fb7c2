/*
 * Keeps a set of indexed colours and publishes each as a named property. One table supplies the
 * names, indices and defaults to the constructor, default_color and ClassInfo, so they cannot
 * drift apart. Writes through set_color, whether direct or by a published property, and Assign end
 * in OnChange, by which an owner can react. get_gradient_colors turns the stored pair into the RGB
 * values to paint with.
 */
#include "qd/colors.h"

#include "platform/vcl/published.h"
#include "qd/drawing.h"

#include <typeinfo>

namespace {

struct ColorProperty {
    const char* name;
    // Position in colors_, not the row number: FocusedBorder is the eleventh row but has index 14.
    int index;
    TColor default_color;
};

// Published order; the indices are not in sequence.
constexpr ColorProperty color_properties[QD_COLOR_COUNT] = {
    {"BorderHi", QD_BORDER_HI, clBtnHighlight},
    {"BorderLo", QD_BORDER_LO, clBtnShadow},
    {"GradientHi", QD_GRADIENT_HI, clBtnFace},
    {"GradientLo", QD_GRADIENT_LO, clBtnFace},
    {"SelGradientHi", QD_SEL_GRADIENT_HI, 0x00EBFDFF},
    {"SelGradientMid", QD_SEL_GRADIENT_MID, 0x0059DAFF},
    {"SelGradientLo", QD_SEL_GRADIENT_LO, 0x00ACECFF},
    {"FocusGradientHi", QD_FOCUS_GRADIENT_HI, 0x00AAD9FF},
    {"FocusGradientMid", QD_FOCUS_GRADIENT_MID, 0x0042AEFE},
    {"FocusGradientLo", QD_FOCUS_GRADIENT_LO, 0x006EBBFF},
    {"FocusedBorder", QD_FOCUSED_BORDER, clBtnShadow},
    {"ErrorColor", QD_ERROR_COLOR, 0x000000FF},
    {"LineColor", QD_LINE_COLOR, clBtnShadow},
    {"HeaderBorderLo", QD_HEADER_BORDER_LO, clBtnShadow},
    {"HeaderBorderHi", QD_HEADER_BORDER_HI, clBtnHighlight},
    {"Background", QD_BACKGROUND, clBtnFace},
};

} // namespace

// An index that no row has gives clNone, as color does for one out of range.
TColor QD_Colors::default_color(int index)
{
    for (const ColorProperty& p : color_properties)
        if (p.index == index)
            return p.default_color;
    return clNone;
}

QD_Colors::QD_Colors()
{
    // colors_ has no initial values of its own, so the table must cover every index from 0 to 15.
    // OnChange is not involved here.
    for (const ColorProperty& p : color_properties)
        colors_[p.index] = p.default_color;
}

void QD_Colors::set_color(int index, TColor color)
{
    // A bad index changes nothing and raises no notification.
    if (index < 0 || index >= QD_COLOR_COUNT)
        return;
    colors_[index] = color;
    if (OnChange)
        OnChange(this);
}

void QD_Colors::Assign(TPersistent* source)
{
    // The type must match exactly: an object of a derived class, like null, copies nothing.
    if (source && typeid(*source) == typeid(QD_Colors)) {
        const QD_Colors* other = static_cast<const QD_Colors*>(source);
        for (int i = 0; i < QD_COLOR_COUNT; ++i)
            colors_[i] = other->colors_[i];
    }
    if (OnChange)
        OnChange(this);
}

void QD_Colors::get_gradient_colors(COLORREF& high, COLORREF& low) const
{
    // While both ends keep the default face colour, a gradient is derived from the system's
    // current one; otherwise the two would be equal and the face flat.
    if (GradientLo() == clBtnFace && GradientHi() == GradientLo()) {
        const COLORREF face = ColorToRGB(clBtnFace);
        const int r = GetRValue(face), g = GetGValue(face), b = GetBValue(face);
        // A nearly black face serves as the low end and a nearly white one as the high end,
        // leaving the whole shift to the other. With 240, 240, 240 the second branch applies. All
        // three channels must qualify, so 10, 10, 200 goes to the last branch.
        if (r <= 24 && g <= 24 && b <= 24) {
            high = shift_color(face, 70);
            low = face;
        } else if (r >= 226 && g >= 226 && b >= 226) {
            high = face;
            low = shift_color(face, -40);
        } else {
            high = shift_color(face, 18);
            low = shift_color(face, -18);
        }
        return;
    }
    high = ColorToRGB(GradientHi());
    low = ColorToRGB(GradientLo());
}

const TClassInfo* QD_Colors::ClassInfo() const
{
    // Built once, at the first call, and shared by all instances; this is needed only to reach the
    // base class's information.
    static const TClassInfo info = [this] {
        TClassInfo built("QD_Colors", this->TPersistent::ClassInfo());
        for (const ColorProperty& p : color_properties) {
            TPropInfo prop;
            prop.Name = p.name;
            prop.Kind = TTypeKind::Integer;
            prop.Default(p.default_color);
            // The accessors outlive the loop, so they capture this copy and not the row.
            const int index = p.index;
            prop.GetOrd = [index](const TObject& o) -> std::int64_t {
                return static_cast<const QD_Colors&>(o).color(index);
            };
            prop.SetOrd = [index](TObject& o, std::int64_t v) {
                static_cast<QD_Colors&>(o).set_color(index, static_cast<TColor>(v));
            };
            built.Add(std::move(prop));
        }
        return built;
    }();
    return &info;
}
