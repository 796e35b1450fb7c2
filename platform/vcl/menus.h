// Menu items and popup menus.
#pragma once

#include "platform/vcl/forms.h"
#include "platform/vcl/owner_draw_state.h"

// Describes a menu as a tree built from one item type: a menu hands out a single root item, and
// each item holds a list of sub-items and a pointer back to its parent. The inline setters only
// store their value, so none of them redraws a menu or reports the change by itself. A popup menu
// adds the alignment, the component it belongs to and the call that shows it, while the work of a
// chosen item runs through the item's click.
class TCustomImageList;
class TBasicAction;

using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, TRect rect, bool selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TOwnerDrawState state)>;
using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    std::wstring Caption() const { return caption_; }
    // Also decides whether the item is a separator, since IsLine compares the stored caption on
    // each call and keeps no flag of its own.
    void SetCaption(const std::wstring& caption) { caption_ = caption; }
    // A caption of "-" makes a separator line.
    bool IsLine() const { return caption_ == L"-"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { checked_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool RadioItem() const { return radio_; }
    void SetRadioItem(bool value) { radio_ = value; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int index) { image_index_ = index; }
    TShortCut ShortCut() const { return shortcut_; }
    void SetShortCut(TShortCut shortcut) { shortcut_ = shortcut; }
    std::wstring Hint() const { return hint_; }
    void SetHint(const std::wstring& hint) { hint_ = hint; }
    int HelpContext() const { return help_context_; }
    void SetHelpContext(int context) { help_context_ = context; }
    // An action whose caption, state and execution the item takes over.
    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* action);

    int Count() const { return static_cast<int>(items_.size()); }
    // The index is checked by at(), so a bad one throws std::out_of_range. A negative index throws
    // too, because -1 turns into a huge unsigned value.
    TMenuItem* Items(int index) const { return items_.at(index); }
    TMenuItem* Parent() const { return parent_; }
    int IndexOf(TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Delete(int index);
    void Remove(TMenuItem* item);
    // Deletes every sub-item.
    void Clear();
    // Asks the parent for the position on each call, so the result stays right after items are
    // added or moved. An item without a parent gives -1. The const_cast is there only because
    // IndexOf takes a non-const pointer.
    int MenuIndex() const { return parent_ ? parent_->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

    // Runs the action or OnClick (a radio or auto-check item is checked first).
    virtual void Click();
    bool AutoCheck() const { return auto_check_; }
    void SetAutoCheck(bool value) { auto_check_ = value; }

    TNotifyEvent OnClick;
    // An unset handler is an empty std::function, and calling one throws std::bad_function_call,
    // so test it before the call.
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    // Width and height are passed by reference, so the handler answers by changing the caller's
    // values.
    TMenuMeasureItemEvent OnMeasureItem;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::wstring caption_;
    bool checked_ = false, enabled_ = true, visible_ = true, default_ = false, radio_ = false, auto_check_ = false;
    // The image index starts at -1 because 0 would already name the first image of a list.
    int group_index_ = 0, image_index_ = -1, help_context_ = 0;
    TShortCut shortcut_ = scNone;
    std::wstring hint_;
    TBasicAction* action_ = nullptr;
    // Raw pointers: destroying the vector frees no item, so deletion has to be done explicitly.
    std::vector<TMenuItem*> items_;
    // Has to agree with the parent's items_, as MenuIndex looks this item up there.
    TMenuItem* parent_ = nullptr;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    TMenuItem* Items() const { return items_; }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    bool OwnerDraw() const { return owner_draw_; }
    void SetOwnerDraw(bool value) { owner_draw_ = value; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Has no default value, unlike the other fields, so the constructor must set it before Items()
    // is read.
    TMenuItem* items_;
    TCustomImageList* images_ = nullptr;
    bool owner_draw_ = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}
    // Shows the menu with its top-left corner at the screen point and
    // returns when it closes; the chosen item's click runs after that, from
    // the event loop, as the window system's command message does.
    virtual void Popup(int x, int y);
    TComponent* PopupComponent() const { return popup_component_; }
    void SetPopupComponent(TComponent* component) { popup_component_ = component; }
    bool AutoPopup() const { return auto_popup_; }
    void SetAutoPopup(bool value) { auto_popup_ = value; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment a) { alignment_ = a; }
    TNotifyEvent OnPopup;

private:
    TComponent* popup_component_ = nullptr;
    bool auto_popup_ = true;
    TPopupAlignment alignment_ = paLeft;
};

// The popup menu being shown now, or none.
TPopupMenu* ShowingPopupMenu();
