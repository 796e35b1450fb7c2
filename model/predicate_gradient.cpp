/*
 * Maps a value to a colour through a gradient's points. Numbers go to the lookup of the gradient's
 * type, while texts and yes/no values go through TextIndex, which reflects the points as they were
 * at the last RebuildIndex. The numeric lookups search upward from the first point and rely on
 * ascending values. TakeColorsFrom recolours one scale by sampling another at even fractions.
 */
#include "model/predicate_gradient.h"

#include <cmath>

#include "model/object_value.h"

namespace predicate {

std::uint32_t InterpolateColor(std::uint32_t from, std::uint32_t to, double t)
{
    std::uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
        double a = (from >> (8 * k)) & 0xFF;
        double b = (to >> (8 * k)) & 0xFF;
        // Each channel moves on its own: 200 to 100 at t = 0.25 gives 175. t is not limited to
        // 0..1, so 0 to 200 at t = 1.5 gives 300, kept as 44.
        double value = std::trunc(a + (b - a) * t);
        // The low eight bits of the truncated value; fractions beyond the
        // ends wrap instead of overflowing, and NaN gives 0.
        double low = std::isfinite(value) ? std::fmod(value, 256.0) : 0.0;
        // fmod keeps the sign of its argument, so -10 stays -10 here and becomes 246, which the
        // unsigned cast can hold.
        if (low < 0)
            low += 256.0;
        result |= static_cast<std::uint32_t>(low) << (8 * k);
    }
    return result;
}

std::uint32_t Gradient::ColorForNumber(double x) const
{
    switch (Type) {
    case gtContinuous: return ColorForValue(x);
    case gtDiscreet: return ColorForInterval(x);
    case gtList: return ColorForNumberText(x);
    default: return NoColor;
    }
}

std::uint32_t Gradient::ColorForValue(double x) const
{
    const std::size_t n = Points.size();
    if (n == 0)
        return NoColor;
    if (x <= Points.front().Value)
        return Points.front().Color;
    if (x >= Points.back().Value)
        return Points.back().Color;
    // x now lies strictly between the end values, so the first point above x closes its segment.
    // NaN fails each comparison and falls through to NoColor.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (x < Points[i + 1].Value) {
            double d = Points[i + 1].Value - Points[i].Value;
            if (d == 0)
                return NoColor;
            return InterpolateColor(Points[i].Color, Points[i + 1].Color, (x - Points[i].Value) / d);
        }
    }
    return NoColor;
}

std::uint32_t Gradient::ColorForInterval(double x) const
{
    const std::size_t n = Points.size();
    if (n == 0)
        return NoColor;
    if (x <= Points.front().Value)
        return Points.front().Color;
    if (x >= Points.back().Value)
        return Points.back().Color;
    // With points at 0, 10 and 20, x = 5 takes the colour of 10 and x = 10 that of 20, because the
    // comparison is strict.
    for (std::size_t i = 1; i < n; ++i) {
        if (x < Points[i].Value)
            return Points[i].Color;
    }
    return NoColor;
}

std::uint32_t Gradient::ColorForText(const std::wstring& text) const
{
    auto it = TextIndex.find(text);
    // The index may be older than Points, so a position past the end counts as not found.
    if (it == TextIndex.end() || it->second >= Points.size())
        return NoColor;
    return Points[it->second].Color;
}

std::uint32_t Gradient::ColorForNumberText(double x) const
{
    objects::Value value;
    value.Assign(1, x, nullptr);
    return ColorForText(value.Text);
}

std::uint32_t Gradient::ColorForBool(bool value) const
{
    return ColorForText(value ? L"yes" : L"no");
}

std::uint32_t Gradient::ColorAtFraction(double a, double b) const
{
    if (b == 0)
        return NoColor;
    const double m = static_cast<double>(Points.size());
    // The position in point units: five points and a/b = 1/2 give c = 2, reached at i = 1 with t =
    // 1, which is the third point's colour.
    const double c = (m - 1) * a / b;
    for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
        if (static_cast<double>(i) + 1 >= c)
            return InterpolateColor(Points[i].Color, Points[i + 1].Color, c - static_cast<double>(i));
    }
    return NoColor;
}

void Gradient::RebuildIndex()
{
    TextIndex.clear();
    for (std::size_t i = 0; i < Points.size(); ++i)
        TextIndex[Points[i].Text] = i;
}

bool Gradient::SpreadValues(bool force)
{
    if (Points.empty())
        return false;
    const bool noEndColor = Points.front().Color == NoColor && Points.back().Color == NoColor;
    if (!force && (noEndColor || Type != gtContinuous))
        return noEndColor;
    const std::size_t n = Points.size();
    if (n > 2) {
        const double a = Points.front().Value;
        // Four points from 0 to 30 give a step of 10, so the inner two become 10 and 20.
        const double step = (Points.back().Value - a) / static_cast<double>(n - 1);
        for (std::size_t i = 1; i + 1 < n; ++i)
            Points[i].Value = a + static_cast<double>(i) * step;
    }
    return noEndColor;
}

void Gradient::TakeColorsFrom(const Gradient& other)
{
    if (&other == this) {
        // Sample the colours as they were, not as they are being rewritten.
        const Gradient source = other;
        TakeColorsFrom(source);
        return;
    }
    // A single point makes the divisor 0, for which ColorAtFraction answers NoColor.
    const std::size_t n = Points.size();
    for (std::size_t i = 0; i < n; ++i)
        Points[i].Color = other.ColorAtFraction(static_cast<double>(i), static_cast<double>(n) - 1);
}

}  // namespace predicate
