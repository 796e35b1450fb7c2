// What the shared button binding leaves out: tool buttons that show their
// action's caption, and push buttons that run an action.
#pragma once

class TButton;
class TCustomAction;
class QD_custom_button;

namespace gui {

// The button shows the action's caption, now and whenever it changes.
void ShowActionCaption(QD_custom_button* button, TCustomAction* action);
// The push button shows the action's caption and enabled state and runs it.
void BindPushButton(TButton* button, TCustomAction* action);

} // namespace gui
