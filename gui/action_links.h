// Buttons that show an action: its caption (when the button shows one),
// hint, enabled state and, for a toggle, its checked state as the down
// state; a click executes the action. Several buttons may show one action.
#pragma once

#include <functional>
#include <map>
#include <vector>

class TButton;
class TCustomAction;
class QD_custom_button;

namespace gui {

class ActionLinks {
public:
    void Link(QD_custom_button* button, TCustomAction* action, bool toggle = false);
    void Link(TButton* button, TCustomAction* action);

private:
    void follow(TCustomAction* action, std::function<void()> step);
    std::map<TCustomAction*, std::vector<std::function<void()>>> followers_;
};

} // namespace gui
