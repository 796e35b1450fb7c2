/*
 * Keeps one shared table of callbacks, filled with the plugin's own dialogs and its gradient bar
 * painter, and hands it out by reference.
 */
#include "gui/column_choosers.h"

#include "gui/color_cells.h"
#include "gui/gradient_editor.h"
#include "gui/property_choose.h"

namespace gui {

namespace {

ColumnChoosers make_choosers()
{
    ColumnChoosers choosers;
    choosers.ChooseProperties = TformPropertyChoose::ChooseProperties;
    choosers.ChoosePropertySet = TformPropertyChoose::ChoosePropertySet;
    choosers.EditGradient = [](exporter::Column& column, objects::Values& values, predicate::Selector& selector) {
        return TformGradient::Edit(column, values, selector);
    };
    choosers.DrawGradientBar = DrawGradientBar;
    return choosers;
}

} // namespace

ColumnChoosers& Choosers()
{
    // Built on the first call; a callback assigned through the returned reference stays in force
    // for later callers.
    static ColumnChoosers choosers = make_choosers();
    return choosers;
}

} // namespace gui
