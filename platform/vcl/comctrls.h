// The common controls: the date picker and the report-style list view.
#pragma once

#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDateEdit;
class QTreeWidget;
class QTreeWidgetItem;

// A date edit with a calendar drop-down.
class TDateTimePicker : public TNativeControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    // The date (whole days); setting it fires nothing.
    TDateTime Date() const { return date_; }
    void SetDate(TDateTime value);
    TDateTime DateTime() const { return date_; }
    void SetDateTime(TDateTime value) { SetDate(value); }
    bool DroppedDown() const { return dropped_; }

    // The user changed the date.
    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    // The calendar closed.
    TNotifyEvent OnCloseUp;

protected:
    virtual void Change();
    QWidget* CreateNative() override;
    void SyncNative() override;
    void WndProc(TMessage& message) override;

private:
    friend class NativeDateEdit;
    QDateEdit* edit() const;
    TDateTime date_;
    bool dropped_ = false;
    int field_height_ = 0;
};

class TCustomListView;
class TListItems;

// One item of a list view: a caption, the texts of the further columns,
// a picture, a state picture and the owner's data.
class TListItem : public TPersistent {
public:
    TListItem(TListItems* owner);
    ~TListItem() override;
    std::wstring Caption() const { return caption_; }
    void SetCaption(const std::wstring& value);
    TStrings* SubItems() const { return sub_items_.get(); }
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int value);
    // The picture of StateImages shown before the caption; -1 for none.
    int StateIndex() const { return state_index_; }
    void SetStateIndex(int value);
    void* Data() const { return data_; }
    void SetData(void* value) { data_ = value; }
    bool Selected() const;
    void SetSelected(bool value);
    int Index() const;
    TCustomListView* ListView() const;
    enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
    // The item's rectangle in the list's client coordinates.
    TRect DisplayRect(TDisplayCode code) const;
    void Delete();

private:
    friend class TCustomListView;
    friend class TListItems;
    void update() const;
    TListItems* owner_;
    QTreeWidgetItem* row_ = nullptr;
    std::wstring caption_;
    std::unique_ptr<TStringList> sub_items_;
    int image_index_ = -1;
    int state_index_ = -1;
    void* data_ = nullptr;
};

// The items of a list view, in display order.
class TListItems : public TPersistent {
public:
    explicit TListItems(TCustomListView* owner) : owner_(owner) {}
    ~TListItems() override;
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    TListItem* Add();
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;
    void BeginUpdate();
    void EndUpdate();
    TCustomListView* Owner() const { return owner_; }

private:
    friend class TCustomListView;
    friend class TListItem;
    TCustomListView* owner_;
    std::vector<TListItem*> items_;
};

// One column of a report-style list view.
class TListColumn {
public:
    std::wstring Caption;
    int Width = 50;
    int MinWidth = 0;
    int MaxWidth = 0;
    // The column takes the width the others leave.
    bool AutoSize = false;
    TAlignment Alignment = taLeftJustify;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum THitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
                htOnStateIcon, htToLeft, htToRight };
using THitTests = EnumSet<THitTest>;
enum TCustomDrawStageItem { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum TCustomDrawStateItem { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot,
                            cdsMarked, cdsIndeterminate };
using TCustomDrawState = EnumSet<TCustomDrawStateItem>;
using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;

// A list of items in columns (report style), with state pictures, owner
// data, custom drawing and sorting by a compare function.
class TCustomListView : public TNativeControl {
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    TListItems* Items() const { return items_.get(); }
    // The columns; after changing them call ColumnsChanged.
    std::vector<TListColumn>& Columns() { return columns_; }
    TListColumn* AddColumn(const std::wstring& caption, int width);
    void ColumnsChanged();
    TViewStyle ViewStyle() const { return view_style_; }
    void SetViewStyle(TViewStyle value) { view_style_ = value; }
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { read_only_ = value; }
    bool RowSelect() const { return row_select_; }
    void SetRowSelect(bool value);
    bool ShowColumnHeaders() const { return show_headers_; }
    void SetShowColumnHeaders(bool value);
    bool ColumnClick() const { return column_click_; }
    void SetColumnClick(bool value) { column_click_ = value; }
    TCustomImageList* SmallImages() const { return small_images_; }
    void SetSmallImages(TCustomImageList* value);
    TCustomImageList* StateImages() const { return state_images_; }
    void SetStateImages(TCustomImageList* value);
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    TListItem* ItemFocused() const { return Selected(); }
    // The item at a client point, or none.
    TListItem* GetItemAt(int x, int y) const;
    // What lies at a client point: an item, its state picture, its label ...
    THitTests GetHitTestInfoAt(int x, int y) const;
    // Sorts by OnCompare (or by caption without it); Data goes to the handler.
    bool CustomSort(const std::function<int(TListItem*, TListItem*, int)>& compare, int data);
    void AlphaSort();
    // The header window; none before the list has its window.
    HWND HeaderHandle() const;
    TCanvas* Canvas() { return canvas_.get(); }

    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVCompareEvent OnCompare;
    TLVSelectItemEvent OnSelectItem;

protected:
    QWidget* CreateNative() override;
    void SyncNative() override;
    void DestroyWnd() override;
    void WndProc(TMessage& message) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class ListViewDelegate;
    QTreeWidget* tree() const;
    void insert_row(TListItem* item, int index);
    void refill();
    std::unique_ptr<TListItems> items_;
    std::vector<TListColumn> columns_;
    std::unique_ptr<TCanvas> canvas_;
    TViewStyle view_style_ = vsIcon;
    bool read_only_ = false;
    bool row_select_ = false;
    bool show_headers_ = true;
    bool column_click_ = true;
    TCustomImageList* small_images_ = nullptr;
    TCustomImageList* state_images_ = nullptr;
    int update_count_ = 0;
    bool syncing_ = false;
    TListItem* selected_ = nullptr;
};

class TListView : public TCustomListView {
public:
    explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};
