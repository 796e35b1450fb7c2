/*
 * Puts a date picker and a report-style list on Qt's QDateEdit and QTreeWidget. The controls'
 * fields hold the dates, items and selection, so these can be set while there is no widget;
 * CreateNative builds the widget and SyncNative copies the fields into it. User changes return
 * through Qt signals, which update the fields before the events fire. The list sets syncing_
 * around its own changes to the tree, and the picker blocks the edit's signals, so that setters
 * don't look like user input. The order of items_ must match the tree's rows, because painting
 * finds an item by its row number.
 */
#include "platform/vcl/comctrls.h"
#include "platform/vcl/control_widget.h"

#include "platform/vcl/native_bridge.h"
#include "platform/vcl/owner_draw.h"
#include "platform/win/gdi_objects.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

const QDate kDateZero(1899, 12, 30);

// Day 0 is 30 December 1899, and the fraction is the time: 2.75 is floored to 2 and gives 1
// January 1900.
QDate ToQDate(TDateTime value) { return kDateZero.addDays(static_cast<qint64>(std::floor(value))); }

TDateTime FromQDate(const QDate& date) { return static_cast<TDateTime>(kDateZero.daysTo(date)); }

} // namespace

// Date picker ---------------------------------------------------------------------------

// Reports the calendar drop-down opening and closing.
class CalendarWatch : public QObject {
public:
    explicit CalendarWatch(TDateTimePicker* owner, QObject* parent) : QObject(parent), owner_(owner) {}
    std::function<void(bool)> on_shown;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show && on_shown)
            on_shown(true);
        else if (e->type() == QEvent::Hide && on_shown)
            on_shown(false);
        // The event is merely observed; returning true would keep it from the calendar window.
        return false;
    }

private:
    TDateTimePicker* owner_;
};

// The :: picks the free function. A plain Date() here would be the member, which reads date_
// before it is set.
TDateTimePicker::TDateTimePicker(TComponent* owner) : TNativeControl(owner), date_(::Date())
{
    SetBounds(Left(), Top(), 186, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

// Null while there is no native widget, so callers have to test the result.
QDateEdit* TDateTimePicker::edit() const { return bridge() ? qobject_cast<QDateEdit*>(bridge()->native()) : nullptr; }

QWidget* TDateTimePicker::CreateNative()
{
    auto* e = new QDateEdit();
    e->setCalendarPopup(true);
    e->setFrame(false);
    // SyncNative blocks this signal, so a SetDate doesn't arrive here. date_ is stored first, so
    // that an OnChange handler reads the new date.
    QObject::connect(e, &QDateEdit::dateChanged, e, [this](const QDate& d) {
        date_ = FromQDate(d);
        run_guarded(this, [this] { Change(); });
    });
    auto* watch = new CalendarWatch(this, e);
    watch->on_shown = [this](bool shown) {
        // A Show or Hide that changes nothing is dropped, which keeps OnDropDown and OnCloseUp in
        // strict alternation.
        if (shown == dropped_)
            return;
        dropped_ = shown;
        if (shown) {
            if (OnDropDown)
                OnDropDown(this);
        } else if (OnCloseUp) {
            OnCloseUp(this);
        }
    };
    // The calendar exists only once setCalendarPopup(true) has run. The filter goes on its window,
    // since that is what the drop-down shows and hides.
    if (QCalendarWidget* cal = e->calendarWidget())
        cal->window()->installEventFilter(watch);
    return e;
}

void TDateTimePicker::SyncNative()
{
    if (QDateEdit* e = edit()) {
        // Without the blocker, setDate would emit dateChanged and fire OnChange for a change made
        // by code.
        QSignalBlocker block(e);
        e->setDate(ToQDate(date_));
    }
}

void TDateTimePicker::SetDate(TDateTime value)
{
    date_ = std::floor(value);
    SyncNative();
}

void TDateTimePicker::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDateTimePicker::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case CB_SETITEMHEIGHT:
        // The selection field's height: the picker is that field and its frame.
        field_height_ = static_cast<int>(m.LParam);
        // A field height of 18 makes the control 24 high. Zero or a negative value is stored but
        // leaves the control's height alone.
        if (field_height_ > 0)
            SetHeight(field_height_ + 6);
        return;
    default: break;
    }
    TNativeControl::WndProc(m);
}

// List items ------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : owner_(owner), sub_items_(std::make_unique<TStringList>())
{
    // Lets callers edit SubItems directly: each reported change copies the texts into the row
    // again.
    sub_items_->OnChange = [this](TObject*) { update(); };
}

TListItem::~TListItem()
{
    // Unhooked first, so that the list can't call update() on an item that is being destroyed.
    sub_items_->OnChange = nullptr;
    // Deleting a row also takes it out of its tree, which can change the tree's selection;
    // TListItems::Delete sets syncing_ around this for that reason.
    delete row_;
}

TCustomListView* TListItem::ListView() const { return owner_->Owner(); }

int TListItem::Index() const { return owner_->IndexOf(this); }

// Copies the texts into the tree row. An item without a row just keeps its data, and refill calls
// this again once the row exists.
void TListItem::update() const
{
    if (!row_)
        return;
    row_->setText(0, QString::fromStdWString(caption_));
    int columns = std::max(1, static_cast<int>(ListView()->columns_.size()));
    // Column 0 is the caption, so column c shows sub-item c - 1. With three columns and one
    // sub-item, column 1 gets the text and column 2 is blanked, which also removes the text of a
    // deleted sub-item.
    for (int c = 1; c < columns; ++c)
        row_->setText(c, c - 1 < sub_items_->Count() ? QString::fromStdWString(sub_items_->Get(c - 1)) : QString());
    // The state index isn't part of the row's data, so a change to it alone would cause no repaint
    // without this call.
    if (QTreeWidget* t = ListView()->tree())
        t->viewport()->update();
}

void TListItem::SetCaption(const std::wstring& value)
{
    caption_ = value;
    update();
}

void TListItem::SetImageIndex(int value)
{
    image_index_ = value;
    update();
}

void TListItem::SetStateIndex(int value)
{
    state_index_ = value;
    update();
}

bool TListItem::Selected() const { return ListView()->Selected() == this; }

void TListItem::SetSelected(bool value)
{
    // Deselecting an item that isn't selected must not clear the selection of another one.
    if (value)
        ListView()->SetSelected(this);
    else if (Selected())
        ListView()->SetSelected(nullptr);
}

TRect TListItem::DisplayRect(TDisplayCode code) const
{
    QTreeWidget* t = ListView()->tree();
    if (!t || !row_)
        return TRect();
    QRect r = t->visualItemRect(row_);
    // The row's rectangle spans all columns; the icon and label codes cut it down to the first.
    if (code == drIcon || code == drLabel)
        r.setWidth(t->columnWidth(0));
    // Goes from the viewport to the tree, then to the tree's parent, and last to the client area.
    // A row at y 20 below a header of 24, with both tree and client area at y 2, gives 20 + 24 + 2
    // - 2 = 44.
    QPoint p = t->viewport()->mapTo(t, r.topLeft()) + t->pos();
    RECT ca = ListView()->client_area();
    return Bounds(p.x() - ca.left, p.y() - ca.top, r.width(), r.height());
}

// The item is destroyed during this call, so neither it nor a pointer to it may be used
// afterwards.
void TListItem::Delete() { owner_->Delete(Index()); }

TListItems::~TListItems() { Clear(); }

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index)
{
    // Out-of-range positions are moved to the nearest end: with three items, -1 becomes 0 and 99
    // becomes 3, which appends.
    index = std::clamp(index, 0, Count());
    auto* item = new TListItem(this);
    items_.insert(items_.begin() + index, item);
    owner_->insert_row(item, index);
    return item;
}

void TListItems::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    TListItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    // Cleared before the item is freed, or selected_ would dangle. OnSelectItem isn't fired for
    // this.
    if (owner_->selected_ == item)
        owner_->selected_ = nullptr;
    owner_->syncing_ = true;
    delete item;
    owner_->syncing_ = false;
}

void TListItems::Clear()
{
    // Works from the end, so that no erase has to shift the items that remain.
    while (Count() > 0)
        Delete(Count() - 1);
}

// A linear search that yields -1 for an item not in the list; Delete ignores that index.
int TListItems::IndexOf(const TListItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TListItems::BeginUpdate()
{
    // Calls nest, and the first one stops painting. Without a tree the && leaves the count
    // untouched.
    if (QTreeWidget* t = owner_->tree(); t && owner_->update_count_++ == 0)
        t->setUpdatesEnabled(false);
}

void TListItems::EndUpdate()
{
    // The test for > 0 keeps an EndUpdate from pushing the count below zero when its BeginUpdate
    // ran before there was a tree.
    if (QTreeWidget* t = owner_->tree(); t && owner_->update_count_ > 0 && --owner_->update_count_ == 0)
        t->setUpdatesEnabled(true);
}

// List view --------------------------------------------------------------------------------

// Draws an item's state picture before its first column and lets the
// owner's custom drawing choose the colours.
class ListViewDelegate : public QStyledItemDelegate {
public:
    ListViewDelegate(TCustomListView* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}
    // Qt calls this for each cell, so with three columns OnCustomDrawItem can run three times for
    // one row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        TListItem* item = index.row() < owner_->items_->Count() ? owner_->items_->Item(index.row()) : nullptr;
        if (item && owner_->OnCustomDrawItem) {
            TCanvas* canvas = owner_->Canvas();
            // Font and brush are reset for each cell, so that one item's colours don't carry over
            // to the next.
            canvas->SetFont(*owner_->Font());
            canvas->Brush()->SetColor(owner_->Color());
            TCustomDrawState state;
            if (option.state & QStyle::State_Selected)
                state << cdsSelected;
            bool def = true;
            owner_->OnCustomDrawItem(owner_, item, state, def);
            // The handler has drawn the cell itself, so both the state picture and Qt's drawing
            // are skipped.
            if (!def)
                return;
            QColor text = win::qcolor(ColorToRGB(canvas->Font()->Color()));
            opt.palette.setColor(QPalette::Text, text);
        }
        TCustomImageList* states = owner_->state_images_;
        if (index.column() == 0 && states && item && item->StateIndex() >= 0) {
            // Centres the picture in the row: 16 high in a row of 24, it starts 4 below the top.
            QRect box(opt.rect.left(), opt.rect.top() + (opt.rect.height() - states->Height()) / 2, states->Width(),
                      states->Height());
            painter->fillRect(QRect(opt.rect.left(), opt.rect.top(), states->Width(), opt.rect.height()),
                              win::qcolor(ColorToRGB(owner_->Color())));
            int state = item->StateIndex();
            PaintOwnerDrawn(painter, box, owner_->Canvas(), [&](const TRect&) {
                TCanvas* c = owner_->Canvas();
                c->Brush()->SetColor(owner_->Color());
                c->FillRect(TRect(0, 0, states->Width(), states->Height()));
                states->Draw(c, 0, 0, state);
            });
            // Moves the text clear of the picture. GetHitTestInfoAt adds the same width, and the
            // two must stay in step.
            opt.rect.setLeft(opt.rect.left() + states->Width());
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    TCustomListView* owner_;
};

TCustomListView::TCustomListView(TComponent* owner)
    : TNativeControl(owner), items_(std::make_unique<TListItems>(this)), canvas_(std::make_unique<TCanvas>())
{
    SetBounds(Left(), Top(), 250, 150);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    TWinControl::SetBorderStyle(bsSingle);
}

TCustomListView::~TCustomListView()
{
    syncing_ = true;
    // Destroyed here while the view's members are still alive, because Clear writes selected_ and
    // syncing_ through owner_.
    items_.reset();
}

QTreeWidget* TCustomListView::tree() const
{
    return bridge() ? qobject_cast<QTreeWidget*>(bridge()->native()) : nullptr;
}

void TCustomListView::DestroyWnd()
{
    // The rows go with the tree; the items keep their data for the next window.
    syncing_ = true;
    for (TListItem* item : items_->items_) {
        // Rows still in the tree would be deleted with it and leave row_ dangling. The null makes
        // refill create a new row.
        delete item->row_;
        item->row_ = nullptr;
    }
    syncing_ = false;
    TNativeControl::DestroyWnd();
}

QWidget* TCustomListView::CreateNative()
{
    auto* t = new QTreeWidget();
    t->setFrameShape(QFrame::NoFrame);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view doesn't own its delegate; having the tree as parent frees it along with the tree.
    t->setItemDelegate(new ListViewDelegate(this, t));
    // The selection, not the current row: a list that takes the focus selects nothing.
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this, t] {
        // Changes made by this class's own code also arrive here, and that code looks after
        // selected_ itself.
        if (syncing_)
            return;
        QList<QTreeWidgetItem*> rows = t->selectedItems();
        QTreeWidgetItem* current = rows.isEmpty() ? nullptr : rows.first();
        TListItem* old = selected_;
        selected_ = nullptr;
        for (TListItem* item : items_->items_)
            if (item->row_ == current)
                selected_ = item;
        // Going from A to B reports A as deselected, then B as selected. Selected() already
        // returns B during both calls.
        if (old != selected_ && OnSelectItem) {
            run_guarded(this, [&] {
                if (old)
                    OnSelectItem(this, old, false);
                if (selected_)
                    OnSelectItem(this, selected_, true);
            });
        }
    });
    return t;
}

void TCustomListView::SyncNative()
{
    QTreeWidget* t = tree();
    if (!t)
        return;
    bridge()->watch(t->viewport());
    ColumnsChanged();
    t->setSelectionBehavior(row_select_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    t->setHeaderHidden(!show_headers_);
    refill();
}

void TCustomListView::refill()
{
    QTreeWidget* t = tree();
    if (!t)
        return;
    syncing_ = true;
    // takeTopLevelItem hands the row back without deleting it, so row_ stays valid and is added
    // again below; clear() would destroy the rows.
    while (t->topLevelItemCount() > 0)
        t->takeTopLevelItem(0);
    for (TListItem* item : items_->items_) {
        if (!item->row_)
            item->row_ = new QTreeWidgetItem();
        t->addTopLevelItem(item->row_);
        item->update();
    }
    // Taking the rows out lost the tree's selection, but selected_ survived because syncing_ muted
    // the signal handler.
    if (selected_ && selected_->row_)
        t->setCurrentItem(selected_->row_);
    syncing_ = false;
}

void TCustomListView::insert_row(TListItem* item, int index)
{
    QTreeWidget* t = tree();
    // Without a tree the item stays rowless until refill gives it one.
    if (!t)
        return;
    item->row_ = new QTreeWidgetItem();
    syncing_ = true;
    t->insertTopLevelItem(index, item->row_);
    syncing_ = false;
    item->update();
}

TListColumn* TCustomListView::AddColumn(const std::wstring& caption, int width)
{
    TListColumn c;
    c.Caption = caption;
    c.Width = width;
    columns_.push_back(c);
    ColumnsChanged();
    // The pointer is good only until columns_ grows again, since that may move the columns in
    // memory.
    return &columns_.back();
}

void TCustomListView::ColumnsChanged()
{
    QTreeWidget* t = tree();
    if (!t)
        return;
    // With no columns defined, one still exists to show the captions.
    int n = std::max(1, static_cast<int>(columns_.size()));
    t->setColumnCount(n);
    QStringList labels;
    for (const TListColumn& c : columns_)
        labels << QString::fromStdWString(c.Caption);
    t->setHeaderLabels(labels);
    QHeaderView* h = t->header();
    // Qt would otherwise widen the last column to fill the header, overriding its Width.
    h->setStretchLastSection(false);
    h->setSectionsClickable(column_click_);
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        const TListColumn& c = columns_[static_cast<std::size_t>(i)];
        h->setSectionResizeMode(i, c.AutoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (!c.AutoSize)
            t->setColumnWidth(i, c.Width);
    }
    // The number of columns decides which sub-items are shown, so the rows need their texts again.
    for (TListItem* item : items_->items_)
        item->update();
}

void TCustomListView::SetRowSelect(bool value)
{
    row_select_ = value;
    if (QTreeWidget* t = tree())
        t->setSelectionBehavior(value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TCustomListView::SetShowColumnHeaders(bool value)
{
    show_headers_ = value;
    if (QTreeWidget* t = tree())
        t->setHeaderHidden(!value);
}

void TCustomListView::SetSmallImages(TCustomImageList* value)
{
    small_images_ = value;
    if (QTreeWidget* t = tree())
        t->viewport()->update();
}

void TCustomListView::SetStateImages(TCustomImageList* value)
{
    state_images_ = value;
    if (QTreeWidget* t = tree())
        t->viewport()->update();
}

TListItem* TCustomListView::Selected() const { return selected_; }

void TCustomListView::SetSelected(TListItem* item)
{
    // Set directly because syncing_ mutes the tree's signal; hence selecting by code fires no
    // OnSelectItem. Null clears the selection.
    selected_ = item;
    if (QTreeWidget* t = tree()) {
        syncing_ = true;
        if (item && item->row_)
            t->setCurrentItem(item->row_);
        else
            t->clearSelection();
        syncing_ = false;
    }
}

TListItem* TCustomListView::GetItemAt(int x, int y) const
{
    QTreeWidget* t = tree();
    if (!t)
        return nullptr;
    RECT ca = const_cast<TCustomListView*>(this)->client_area();
    // Reverses the steps of DisplayRect, from the client area back to the tree.
    QPoint in_tree(x + ca.left - t->x(), y + ca.top - t->y());
    QTreeWidgetItem* row = t->itemAt(t->viewport()->mapFrom(t, in_tree));
    // An empty spot gives a null row, and the test of row_ keeps a rowless item from matching it.
    for (TListItem* item : items_->items_)
        if (item->row_ && item->row_ == row)
            return item;
    return nullptr;
}

// Classifies by x within the first column. With that column from 0 to 100 and a state picture 16
// wide, x 10 is on the state icon, 50 on the label and 150 to the right, so later columns count as
// htOnRight.
THitTests TCustomListView::GetHitTestInfoAt(int x, int y) const
{
    TListItem* item = GetItemAt(x, y);
    if (!item)
        return THitTests{htNowhere};
    TRect r = item->DisplayRect(TListItem::drLabel);
    int left = r.Left;
    if (state_images_ && item->StateIndex() >= 0) {
        if (x >= left && x < left + state_images_->Width())
            return THitTests{htOnStateIcon};
        left += state_images_->Width();
    }
    if (x >= left && x < r.Right)
        return THitTests{htOnItem, htOnLabel};
    return THitTests{htOnItem, htOnRight};
}

bool TCustomListView::CustomSort(const std::function<int(TListItem*, TListItem*, int)>& compare, int data)
{
    // A negative result puts a before b, and items that compare equal keep their order. Sorting
    // moves pointers only, so selected_ still means the same item when refill restores it.
    std::stable_sort(items_->items_.begin(), items_->items_.end(),
                     [&](TListItem* a, TListItem* b) { return compare(a, b, data) < 0; });
    refill();
    return true;
}

void TCustomListView::AlphaSort()
{
    CustomSort(
        [this](TListItem* a, TListItem* b, int data) {
            // Starting at 0 means that a handler which leaves the result alone declares the items
            // equal. Without a handler, captions compare by character code, so "Z" comes before
            // "a".
            int result = 0;
            if (OnCompare)
                OnCompare(this, a, b, data, result);
            else
                result = a->Caption().compare(b->Caption());
            return result;
        },
        0);
}

HWND TCustomListView::HeaderHandle() const
{
    QTreeWidget* t = tree();
    return t ? t->header() : nullptr;
}

void TCustomListView::WndProc(TMessage& m)
{
    switch (m.Msg) {
    // Tells a dialog to leave arrow keys and characters to the list instead of using them for
    // navigation.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case LVM_GETHEADER: m.Result = reinterpret_cast<LRESULT>(HeaderHandle()); return;
    default: break;
    }
    TNativeControl::WndProc(m);
}
