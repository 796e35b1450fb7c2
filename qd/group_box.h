// Small library controls: a check box with a transparent caption
// background, a group box with a two-colour etched frame, and two group
// boxes that lay out their items themselves: check boxes in columns, and
// title/text label pairs.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/stdctrls.h"

#include <functional>
#include <memory>
#include <string>

// Adds no state to TCheckBox; all that differs lies in the WndProc override.
class QD_check_box : public TCheckBox {
public:
    explicit QD_check_box(TComponent* owner) : TCheckBox(owner) {}

protected:
    void WndProc(TMessage& message) override;
};

// Keeps the two frame colours and the border switch as plain state behind the Paint override. The
// item groups below inherit them, so a change here reaches both.
class QD_GroupBox : public TGroupBox {
public:
    explicit QD_GroupBox(TComponent* owner);
    TColor ColorBorderLo() const { return border_lo_; }
    TColor ColorBorderHi() const { return border_hi_; }
    // 0: the dark frame colour, 1: the light one.
    void setColors(int index, TColor color);
    bool ShowBorder() const { return show_border_; }
    void setShowBorder(bool show);

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;

private:
    // Both defaults are system colour constants, not fixed RGB values, so they follow the user's
    // Windows colours until setColors replaces them.
    TColor border_lo_ = clBtnShadow;
    TColor border_hi_ = clBtnHighlight;
    bool show_border_ = true;
};

// A group box that lays out items of a collection itself: again on every
// size change, collection update and (through the row height) font change.
class QD_item_group : public QD_GroupBox {
public:
    explicit QD_item_group(TComponent* owner);
    // Reached from QD_item_collection::Update, so it can run once per changed item. Wrapping a
    // series of changes in the collection's BeginUpdate and EndUpdate gives one layout at the end.
    virtual void layout() = 0;
    int row_height() const { return row_height_; }

protected:
    void WndProc(TMessage& message) override;
    void Resize() override;
    virtual void fontChangedHandler() = 0;

    int row_height_ = 0; // 0 until the font first changes
    bool laying_out_ = false;
};

// The items of one item group; every update lays the group out.
template <class ItemType>
class QD_item_collection : public TCollection {
public:
    // The item class handed to TCollection makes Add create ItemType objects, which is what the
    // unchecked cast in Item relies on.
    explicit QD_item_collection(QD_item_group* group) : TCollection(CollectionItemClass<ItemType>()), group_(group) {}
    ItemType* Item(int index) const { return static_cast<ItemType*>(Items(index)); }
    // Plain fields without setters: writing visible_count or needed_height does not call Update,
    // so storing them during a layout starts no further one.
    int visible_count = 0;
    int needed_height = 0;

protected:
    // The changed item is ignored, since one item's new caption or visibility can move the others;
    // the whole group is laid out each time.
    void Update(TCollectionItem*) override
    {
        // A collection made with a null group just stores its items and lays nothing out.
        if (group_)
            group_->layout();
    }

private:
    // Not owned: the group owns the collection and so outlives it.
    QD_item_group* group_;
};

class QD_check_group;
class QD_label_group;

// Keeps the wanted caption and flags apart from the control, so an item can be filled before its
// check box exists.
class CheckBoxItem : public TCollectionItem {
public:
    explicit CheckBoxItem(TCollection* collection) : TCollectionItem(collection) {}
    ~CheckBoxItem() override;
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Null until a box has been made. The item keeps ownership, so callers must not delete it.
    TCheckBox* check_box() const { return box_.get(); }
    std::wstring GetDisplayName() const override { return caption_; }
    void Assign(TPersistent* source) override;

private:
    // Lets the group fill box_ and reach the fields without going through the setters.
    friend class QD_check_group;
    std::wstring caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    // Deleting the item destroys its check box too.
    std::unique_ptr<TCheckBox> box_;
};

class CheckBoxCollection : public QD_item_collection<CheckBoxItem> {
public:
    using QD_item_collection<CheckBoxItem>::QD_item_collection;
    int column_count = 1;
    int row_count = 0;
};

class QD_check_group : public QD_item_group {
public:
    using TCheckBoxClickEvent = std::function<void(TObject* sender, CheckBoxItem* item)>;
    explicit QD_check_group(TComponent* owner);
    ~QD_check_group() override;

    CheckBoxCollection* CheckBoxes() const { return boxes_.get(); }
    void setCheckBoxes(CheckBoxCollection* boxes);
    bool getChecked(int index) const;
    void setChecked(int index, bool checked);
    int getColumnCount() const { return boxes_->column_count; }
    void setColumnCount(int count);
    // Empty until assigned; calling an empty std::function throws, so test it first.
    TCheckBoxClickEvent OnCheckBoxClick;

    void layout() override;

protected:
    void fontChangedHandler() override;

private:
    // Members are destroyed before the TGroupBox base, so the items' check boxes go while the base
    // object still exists. getColumnCount dereferences this pointer without a test, so it must
    // stay set.
    std::unique_ptr<CheckBoxCollection> boxes_;
};

class LabelItem : public TCollectionItem {
public:
    explicit LabelItem(TCollection* collection) : TCollectionItem(collection) {}
    ~LabelItem() override;
    const std::wstring& Title() const { return title_; }
    void SetTitle(const std::wstring& title);
    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    TLabel* title_label() const { return title_label_.get(); }
    TLabel* text_label() const { return text_label_.get(); }
    std::wstring GetDisplayName() const override { return title_; }
    void Assign(TPersistent* source) override;

private:
    friend class QD_label_group;
    std::wstring title_;
    std::wstring text_;
    bool visible_ = true;
    // Both labels belong to the item and are null until made, as with box_ in CheckBoxItem.
    std::unique_ptr<TLabel> title_label_;
    std::unique_ptr<TLabel> text_label_;
};

class LabelCollection : public QD_item_collection<LabelItem> {
public:
    using QD_item_collection<LabelItem>::QD_item_collection;
    // One value for the whole collection, not one per item.
    int title_width = 0;
};

class QD_label_group : public QD_item_group {
public:
    explicit QD_label_group(TComponent* owner);
    ~QD_label_group() override;

    LabelCollection* Labels() const { return labels_.get(); }
    void setLabels(LabelCollection* labels);
    int MaxTitleWidth() const { return max_title_width_; }
    void setMaxTitleWidth(int width);

    void layout() override;

protected:
    void fontChangedHandler() override;

private:
    std::unique_ptr<LabelCollection> labels_;
    int max_title_width_ = 120;
};
