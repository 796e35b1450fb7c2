// The value-to-colour scale of a report column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/predicate_color.h"
#include "model/predicate_names.h"
#include "model/xml_interface.h"

namespace predicate {

// The colour a fraction t of the way from one colour to another, each of the
// four bytes alike, truncated toward zero (127.5 gives 127).
std::uint32_t InterpolateColor(std::uint32_t from, std::uint32_t to, double t);

// A continuous, discrete or list scale over points in ascending order of
// value. Every lookup answers NoColor when it finds nothing.
struct Gradient : xml::Interface {
    int Type = gtContinuous;
    std::vector<Point> Points;
    // Point text to point position (ordinal, case-sensitive); valid after RebuildIndex.
    std::map<std::wstring, std::size_t> TextIndex;

    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    std::wstring ElementName() const override { return L"Gradient"; }
    bool HasContent() const override { return !Points.empty(); }

    // The lookup of the gradient's type.
    std::uint32_t ColorForNumber(double x) const;
    // Continuous: interpolated between the two points around x.
    std::uint32_t ColorForValue(double x) const;
    // Discrete: an interval takes the colour of its upper point.
    std::uint32_t ColorForInterval(double x) const;
    // List: the colour of the point with exactly that text.
    std::uint32_t ColorForText(const std::wstring& text) const;
    // List: the text of a real number as property values show it.
    std::uint32_t ColorForNumberText(double x) const;
    // List: "yes" or "no".
    std::uint32_t ColorForBool(bool value) const;
    // The colour a/b of the way along the points, taken as evenly spaced.
    std::uint32_t ColorAtFraction(double a, double b) const;

    // Rebuilds TextIndex from Points; of points sharing a text the last wins.
    void RebuildIndex();
    // Spaces the inner point values evenly between the first and the last.
    // Without force only a continuous gradient with a colour at one of its
    // ends is spread. Answers whether neither end point has a colour.
    bool SpreadValues(bool force);
    // Recolours the points from another gradient sampled at even steps.
    void TakeColorsFrom(const Gradient& other);
};

}  // namespace predicate
