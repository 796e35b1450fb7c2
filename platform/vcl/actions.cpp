// Actions: update before execute, shortcuts through the owning form.
#include "platform/vcl/actions.h"
#include "platform/vcl/imglist.h"

#include <algorithm>

// The result tells whether a handler was assigned and run, not whether it achieved anything.
bool TBasicAction::Execute()
{
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    return false;
}

bool TBasicAction::Update()
{
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    return false;
}

// Leaves the list while the action still exists, so the list keeps no pointer to a destroyed one.
TContainedAction::~TContainedAction()
{
    if (list_)
        list_->RemoveAction(this);
}

void TContainedAction::SetActionList(TCustomActionList* list)
{
    if (list == list_)
        return;
    // RemoveAction() also clears list_, so passing null simply leaves the action without a list.
    if (list_)
        list_->RemoveAction(this);
    if (list)
        list->AddAction(this);
}

int TContainedAction::Index() const
{
    if (!list_)
        return -1;
    for (int i = 0; i < list_->ActionCount(); ++i)
        if (list_->Actions(i) == this)
            return i;
    return -1;
}

bool TContainedAction::Execute()
{
    // The list's handler goes first, and the action's own runs only if that one leaves handled
    // false. Update() keeps the same order.
    if (list_ && list_->ExecuteAction(this))
        return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update()
{
    if (list_ && list_->UpdateAction(this))
        return true;
    return TBasicAction::Update();
}

void TCustomAction::changed()
{
    if (on_changed)
        on_changed(this);
}

void TCustomAction::SetCaption(const std::wstring& caption)
{
    if (caption != caption_) {
        caption_ = caption;
        changed();
    }
}

void TCustomAction::SetHint(const std::wstring& hint)
{
    if (hint != hint_) {
        hint_ = hint;
        changed();
    }
}

void TCustomAction::SetImageIndex(int index)
{
    if (index != image_index_) {
        image_index_ = index;
        changed();
    }
}

void TCustomAction::SetEnabled(bool value)
{
    if (value != enabled_) {
        enabled_ = value;
        changed();
    }
}

void TCustomAction::SetChecked(bool value)
{
    // An unchanged value ends here, so a repeated call neither touches the group nor notifies
    // anyone.
    if (value == checked_)
        return;
    checked_ = value;
    // Checking one action of a group unchecks the others.
    if (value && group_index_ > 0 && ActionList())
        for (int i = 0; i < ActionList()->ActionCount(); ++i)
            if (auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i)))
                if (other != this && other->group_index_ == group_index_ && other->checked_) {
                    // Written directly rather than through SetChecked(). With A checked in group
                    // 1, checking B clears A and notifies for A, then for B; B already reads as
                    // checked during A's notification.
                    other->checked_ = false;
                    other->changed();
                }
    changed();
}

void TCustomAction::SetVisible(bool value)
{
    if (value != visible_) {
        visible_ = value;
        changed();
    }
}

bool TCustomAction::has_shortcut(TShortCut shortcut) const
{
    // Without this test, a message that yields no shortcut would match every action whose own
    // shortcut is scNone.
    if (shortcut == scNone)
        return false;
    return shortcut_ == shortcut || std::find(secondary_.begin(), secondary_.end(), shortcut) != secondary_.end();
}

bool TCustomAction::Execute()
{
    // Runs first because an update handler may change enabled_, which is tested next.
    Update();
    if (!enabled_)
        return false;
    // Outside a group each execution flips the check. In a group a checked action stays checked,
    // like a radio button, and only another member can uncheck it.
    if (auto_check_ && (!checked_ || group_index_ == 0))
        SetChecked(!checked_);
    return TContainedAction::Execute();
}

TCustomActionList::~TCustomActionList()
{
    // Iterates over a copy, since RemoveAction() erases from actions_. The actions are detached,
    // not deleted.
    for (TContainedAction* a : std::vector<TContainedAction*>(actions_))
        RemoveAction(a);
}

void TCustomActionList::AddAction(TContainedAction* action)
{
    if (!action || action->list_ == this)
        return;
    // An action belongs to one list at a time, so it leaves the old one before list_ is
    // overwritten.
    if (action->list_)
        action->list_->RemoveAction(action);
    actions_.push_back(action);
    action->list_ = this;
    // Asks for the notice that Notification() receives when the action is destroyed.
    action->FreeNotification(this);
}

void TCustomActionList::RemoveAction(TContainedAction* action)
{
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end())
        return;
    actions_.erase(it);
    action->list_ = nullptr;
}

void TCustomActionList::SetImages(TCustomImageList* images)
{
    images_ = images;
}

void TCustomActionList::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove)
        if (auto* a = dynamic_cast<TContainedAction*>(component))
            RemoveAction(a);
}

bool TCustomActionList::ExecuteAction(TBasicAction* action)
{
    bool handled = false;
    // In any state but asNormal the list's handler is skipped and false is returned, which sends
    // the action to its own handler.
    if (state_ == asNormal && OnExecute)
        OnExecute(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action)
{
    bool handled = false;
    if (state_ == asNormal && OnUpdate)
        OnUpdate(action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(TMessage& message)
{
    if (state_ != asNormal)
        return false;
    TShortCut sc = ShortCutFromMessage(message);
    // A copy again, as an executed handler may add or remove actions.
    for (TContainedAction* a : std::vector<TContainedAction*>(actions_)) {
        auto* ca = dynamic_cast<TCustomAction*>(a);
        if (!ca || !ca->has_shortcut(sc))
            continue;
        // The first action with the shortcut decides the result. If it is disabled, Execute()
        // returns false and later actions with the same shortcut are not tried.
        return ca->Execute();
    }
    return false;
}
