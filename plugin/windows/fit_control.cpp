/*
 * Measures a caption on a temporary canvas; the width is set first because it needs the control's
 * old height.
 */
#include "plugin/windows/fit_control.h"

#include "platform/vcl/controls.h"

void FitControlToText(TControl* control)
{
    if (!control)
        return;
    TControlCanvas canvas(control);
    canvas.Font()->Assign(control->Font());
    const TSize size = canvas.TextExtent(control->Caption());
    control->SetWidth(size.cx + control->Height() + 30);
    control->SetHeight(size.cy + 2);
}
