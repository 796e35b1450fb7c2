// Small builders the plugin's dialogs share: panels, tool buttons bound to
// actions, actions with caption, picture and shortcut, and sizing a control
// to its caption.
#pragma once

#include "platform/vcl/actions.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

#include <string>

class QD_Panel;
class QD_custom_button;

namespace gui {

// A panel on the parent, aligned, without bevels unless asked, with the
// design's colour chosen by its tag.
QD_Panel* MakePanel(TWinControl* parent, TAlign align, int size, int tag, TPanelBevel outer = bvNone);
// A two-pixel lowered line.
QD_Panel* MakeLine(TWinControl* parent, TAlign align);
// The dialog's OK and Cancel buttons at the right of its bottom panel, which
// is panelWidth wide: 80 x 25 each, 6 pixels apart and 5 from the edge,
// anchored to the right; OK is the default button, Cancel the cancel button
// that closes with mrCancel.
struct OkCancelButtons {
    TButton* ok;
    TButton* cancel;
};
OkCancelButtons MakeOkCancelButtons(TWinControl* panel, int panelWidth, int top);
// An action of the list: caption and hint are the text key, run by handler.
TAction* MakeAction(TCustomActionList* list, const std::wstring& caption, int image, TShortCut shortcut,
                    TNotifyEvent handler);
// A flat tool button showing the action: its picture and hint, enabled and
// pressed as the action is; a click executes the action.
QD_custom_button* MakeActionButton(TWinControl* parent, TCustomAction* action, TCustomImageList* images,
                                   TAlign align = alLeft);
// The button follows the action's state from now on.
void BindActionButton(QD_custom_button* button, TCustomAction* action);
// A bound tool button that stays pressed while its action is checked: a
// group of its own among its siblings, which a second click lets up.
void MakeToggleButton(QD_custom_button* button, TCustomAction* action);
// Width: the caption's width plus the control's height plus 30 pixels;
// height: the caption's height plus 2; measured with the control's font on
// its own device context.
void FitControlToText(TControl* control);

} // namespace gui
