/*
 * Keeps buttons in step with their actions by chaining a handler onto the action's change event.
 * The handlers hold plain pointers, so the button must outlive the action's changes and the action
 * the button's clicks.
 */
#include "gui/action_links.h"

#include "platform/vcl/actions.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"

#include <functional>

namespace gui {

namespace {

// Adds a step to the action's change handlers (earlier ones still run).
void follow(TCustomAction* action, std::function<void(TCustomAction*)> step)
{
    auto previous = action->on_changed;
    action->on_changed = [step, previous](TCustomAction* changed) {
        if (previous)
            previous(changed);
        step(changed);
    };
    // Running the step at once gives the button its first caption and state, without waiting for a
    // change.
    step(action);
}

} // namespace

void ShowActionCaption(QD_custom_button* button, TCustomAction* action)
{
    follow(action, [button](TCustomAction* a) { button->SetCaption(a->Caption()); });
}

void BindPushButton(TButton* button, TCustomAction* action)
{
    follow(action, [button](TCustomAction* a) {
        button->SetCaption(a->Caption());
        button->SetEnabled(a->Enabled());
    });
    button->OnClick = [action](TObject*) { action->Execute(); };
}

} // namespace gui
