// The modal dialogs that the columns page opens to pick what a column
// shows: the property chooser, in its two modes, and the gradient editor
// with its bar. Each answers true when the user confirmed it; a cancelled
// one changes nothing. Tests may stand in for a dialog.
#pragma once

#include "platform/vcl/geometry.h"

#include <functional>
#include <vector>

class TCanvas;

namespace exporter {
class Column;
struct Property;
}
namespace objects {
struct Values;
}
namespace predicate {
struct Gradient;
class Selector;
}

namespace gui {

struct ColumnChoosers {
    // Chooses properties for new columns or for the column that start
    // describes; typed is the key that opened the chooser (0 for none).
    std::function<bool(std::vector<exporter::Property>& chosen, const exporter::Property& start, wchar_t typed)>
        ChooseProperties;
    // Chooses the source (property set) of one property.
    std::function<bool(exporter::Property& property, wchar_t typed)> ChoosePropertySet;
    // Edits the column's colour gradient over its distinct values.
    std::function<bool(exporter::Column& column, objects::Values& values, predicate::Selector& selector)> EditGradient;
    // Draws a gradient as a bar into the rectangle.
    std::function<void(TCanvas* canvas, const TRect& rect, const predicate::Gradient& gradient)> DrawGradientBar;
};

// The dialogs the columns page uses: the plugin's own unless replaced.
ColumnChoosers& Choosers();

} // namespace gui
