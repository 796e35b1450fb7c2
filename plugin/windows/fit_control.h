// Sizes a control to its caption.
#pragma once

class TControl;

// The caption measured in the control's own font: the width becomes the
// caption's width plus the control's current height plus 30 pixels, then the
// height becomes the caption's height plus 2 pixels.
void FitControlToText(TControl* control);
