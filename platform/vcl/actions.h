// Actions and action lists: commands with caption, hint, image, shortcut,
// enabled and checked state, an update handler run before a shortcut fires,
// and an execute handler.
#pragma once

#include "platform/vcl/forms.h"

class TCustomImageList;
class TCustomActionList;

using TActionEvent = std::function<void(class TBasicAction* action, bool& handled)>;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* owner) : TComponent(owner) {}
    // Runs the execute handlers; true when one ran.
    virtual bool Execute();
    // Runs the update handlers; true when one ran.
    virtual bool Update();

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
};

class TContainedAction : public TBasicAction {
public:
    explicit TContainedAction(TComponent* owner) : TBasicAction(owner) {}
    ~TContainedAction() override;
    TCustomActionList* ActionList() const { return list_; }
    void SetActionList(TCustomActionList* list);
    std::wstring Category() const { return category_; }
    void SetCategory(const std::wstring& category) { category_ = category; }
    int Index() const;
    bool Execute() override;
    bool Update() override;

private:
    friend class TCustomActionList;
    TCustomActionList* list_ = nullptr;
    std::wstring category_;
};

class TCustomAction : public TContainedAction {
public:
    explicit TCustomAction(TComponent* owner) : TContainedAction(owner) {}

    std::wstring Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);
    std::wstring Hint() const { return hint_; }
    void SetHint(const std::wstring& hint);
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int index);
    TShortCut ShortCut() const { return shortcut_; }
    void SetShortCut(TShortCut shortcut) { shortcut_ = shortcut; }
    std::vector<TShortCut>& SecondaryShortCuts() { return secondary_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool AutoCheck() const { return auto_check_; }
    void SetAutoCheck(bool value) { auto_check_ = value; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    // Update, then execute when enabled (AutoCheck toggles Checked first).
    bool Execute() override;
    // True when this action answers the shortcut (its own or a secondary one).
    bool has_shortcut(TShortCut shortcut) const;

    // Runs whenever a visible property changes (menu items and buttons
    // showing the action follow it).
    std::function<void(TCustomAction*)> on_changed;

private:
    void changed();
    std::wstring caption_;
    std::wstring hint_;
    int image_index_ = -1;
    TShortCut shortcut_ = scNone;
    std::vector<TShortCut> secondary_;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    bool auto_check_ = false;
    int group_index_ = 0;
};

class TAction : public TCustomAction {
public:
    explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };

class TCustomActionList : public TComponent {
public:
    explicit TCustomActionList(TComponent* owner) : TComponent(owner) {}
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    TContainedAction* Actions(int index) const { return actions_.at(index); }
    void AddAction(TContainedAction* action);
    void RemoveAction(TContainedAction* action);
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    TActionListState State() const { return state_; }
    void SetState(TActionListState state) { state_ = state; }

    // Finds the first action with the message's shortcut; runs its update
    // handler, and executes it only when it is enabled. A disabled action
    // lets the key go on (false).
    virtual bool IsShortCut(TMessage& message);
    bool ExecuteAction(TBasicAction* action);
    bool UpdateAction(TBasicAction* action);

    TActionEvent OnExecute;
    TActionEvent OnUpdate;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TContainedAction*> actions_;
    TCustomImageList* images_ = nullptr;
    TActionListState state_ = asNormal;
};

class TActionList : public TCustomActionList {
public:
    explicit TActionList(TComponent* owner) : TCustomActionList(owner) {}
};

class TActionManager : public TCustomActionList {
public:
    explicit TActionManager(TComponent* owner) : TCustomActionList(owner) {}
};
