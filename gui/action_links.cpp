#include "gui/action_links.h"

#include "platform/vcl/actions.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"

namespace gui {

void ActionLinks::follow(TCustomAction* action, std::function<void()> step)
{
    auto& steps = followers_[action];
    if (steps.empty())
        action->on_changed = [this](TCustomAction* changed) {
            for (auto& each : followers_[changed])
                each();
        };
    step();
    steps.push_back(std::move(step));
}

void ActionLinks::Link(QD_custom_button* button, TCustomAction* action, bool toggle)
{
    button->OnClick = [action](TObject*) { action->Execute(); };
    follow(action, [button, action, toggle] {
        if (button->ShowCaption())
            button->SetCaption(action->Caption());
        button->SetHint(action->Hint());
        button->SetShowHint(true);
        button->SetEnabled(action->Enabled());
        if (toggle)
            button->SetDown(action->Checked());
        if (button->ImageIndex() < 0)
            button->setImageIndex(action->ImageIndex());
    });
}

void ActionLinks::Link(TButton* button, TCustomAction* action)
{
    button->OnClick = [action](TObject*) { action->Execute(); };
    follow(action, [button, action] {
        button->SetCaption(action->Caption());
        button->SetEnabled(action->Enabled());
    });
}

} // namespace gui
