// Menu items and popup menus, shown with Qt's menu widget.
#include "platform/vcl/menus.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/control_widget.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/bitmap_image.h"

#include "platform/win/activation.h"
#include "platform/win/device_context.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWidgetAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <set>

namespace {

// Holds every menu item from its constructor to its destructor. Popup looks a chosen item up here
// before its delayed click, since the pointer may be stale by then. As a local static the set
// exists as soon as the first item needs it.
std::set<TMenuItem*>& live_items()
{
    static std::set<TMenuItem*> items;
    return items;
}

// The popup whose menu is on screen, null when there is none. Popup sets it around the menu's own
// event loop.
TPopupMenu* showing_popup = nullptr;

} // namespace

TPopupMenu* ShowingPopupMenu()
{
    return showing_popup;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner)
{
    live_items().insert(this);
}

TMenuItem::~TMenuItem()
{
    // Leaving the live set first means a click still waiting in the event loop will not reach this
    // item. The children are then freed, and last the parent drops its pointer to this item.
    live_items().erase(this);
    Clear();
    if (parent_)
        parent_->Remove(this);
}

void TMenuItem::SetAction(TBasicAction* action)
{
    // The old action is released before the new one is registered. fill_menu sets the same action
    // again, and in the reverse order that would cancel the notification just asked for.
    if (action_)
        action_->RemoveFreeNotification(this);
    action_ = action;
    if (action)
        action->FreeNotification(this);
    // The values are copied, not linked: a later change of the action shows after the next
    // SetAction, which fill_menu calls before each showing. An action of another class, or null,
    // leaves the item's values as they were.
    if (auto* a = dynamic_cast<TCustomAction*>(action)) {
        caption_ = a->Caption();
        hint_ = a->Hint();
        enabled_ = a->Enabled();
        checked_ = a->Checked();
        visible_ = a->Visible();
        image_index_ = a->ImageIndex();
        shortcut_ = a->ShortCut();
    }
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The item does not own its action. When the action goes away the pointer is cleared, while
    // the copied caption, state and shortcut remain.
    if (operation == opRemove && component == action_)
        action_ = nullptr;
}

int TMenuItem::IndexOf(TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // An item has at most one parent, so it must be removed from the old one before it is inserted
    // elsewhere. Null is refused with the same exception.
    if (!item || item->parent_)
        throw EInvalidOperation(L"Menu item inserted twice");
    // With 3 items, index 9 appends at 3 and index -1 inserts at 0.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    int i = IndexOf(item);
    if (i < 0)
        return;
    items_.erase(items_.begin() + i);
    // The item is unlinked but not freed; whoever removed it must see to its lifetime.
    item->parent_ = nullptr;
}

void TMenuItem::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    TMenuItem* item = items_[index];
    // Unlinks without freeing, unlike Clear, which deletes its items.
    Remove(item);
}

void TMenuItem::Clear()
{
    // Remove clears the item's parent_ before the delete, so the item's destructor does not call
    // back into this list. Taking items from the back spares moving the others.
    while (!items_.empty()) {
        TMenuItem* item = items_.back();
        Remove(item);
        delete item;
    }
}

void TMenuItem::Click()
{
    if (!enabled_)
        return;
    // The check marks change before the handler or action runs, so it sees the new state. With
    // radio items A (checked) and B in one group, clicking B unchecks A and checks B; clicking B
    // again leaves it checked. An auto-check item that is no radio item toggles.
    if (auto_check_ || (radio_ && !checked_)) {
        if (radio_ && parent_)
            for (TMenuItem* sibling : parent_->items_)
                if (sibling != this && sibling->radio_ && sibling->group_index_ == group_index_)
                    sibling->checked_ = false;
        checked_ = radio_ ? true : !checked_;
    }
    // A handler of the item's own takes the place of the action: with OnClick set, Execute is not
    // called.
    if (action_ && !OnClick) {
        action_->Execute();
        return;
    }
    if (OnClick)
        OnClick(this);
}

// The root item has no owner, so the menu's destructor must delete it; that frees the whole tree
// through Clear.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {}

TMenu::~TMenu()
{
    delete items_;
}

void TMenu::SetImages(TCustomImageList* images)
{
    // The image list is borrowed. The free notification lets Notification clear the pointer when
    // the list is destroyed before the menu.
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    if (images)
        images->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == images_)
        images_ = nullptr;
}

namespace {

// A menu item that its owner measures and draws on a canvas.
class OwnerDrawnItem : public QWidget {
public:
    // Measures the item once, on a memory DC, since there is no window to draw on yet. The result
    // is the row's fixed height and least width.
    OwnerDrawnItem(TMenuItem* item, QMenu* menu, QAction* action, TCustomImageList* images)
        : item_(item), menu_(menu), action_(action), images_(images)
    {
        setMouseTracking(true);
        // The menu paints its own items when the mouse or the arrow keys
        // move the highlight, but not the widgets that stand for ours.
        QObject::connect(menu, &QMenu::hovered, this, [this] { refresh(); });
        menu->installEventFilter(this);
        // Qt does not erase the background of such a widget, so whatever draws the item has to
        // cover the whole rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
        TCanvas measure;
        HDC dc = CreateCompatibleDC(nullptr);
        measure.SetHandle(dc);
        // The 40 covers the 28 pixels left of the text in draw_default and 12 on its right: a
        // caption 100 wide asks for 140.
        int w = measure.TextWidth(item->Caption()) + 40;
        // A text 15 high with images of 16 gives max(21, 20) = 21; with images of 24 it gives 28.
        // A line is 7 high.
        int h = item->IsLine() ? 7 : std::max(measure.TextHeight(L"Wg") + 6, images ? images->Height() + 4 : 0);
        if (item->OnMeasureItem)
            run_guarded(item, [&] { item->OnMeasureItem(item, &measure, w, h); });
        // The canvas lets go of the DC before it is deleted.
        measure.SetHandle(nullptr);
        DeleteDC(dc);
        // As the window system does, the menu gives every item its widest
        // item's width: the owner draws the whole row.
        measured_ = QSize(std::max(1, w), std::max(1, h));
        setMinimumSize(measured_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return measured_; }

protected:
    // What the menu does with its own mouse and keys (over a line, a
    // disabled item, out of the menu) may take the highlight away.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::Leave:
            // The filter sees the event before the menu does, when the highlight is still the old
            // one. Queuing the refresh makes it compare after the menu has reacted, and Qt drops
            // the call if this widget is gone by then.
            QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
            break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        win::set_window_painter(this, &painter, QPoint(0, 0), e->region());
        HDC dc = GetDC(this);
        TCanvas canvas;
        canvas.SetHandle(dc);
        bool selected = is_selected();
        // Remembered so that refresh can tell whether the highlight has changed since this paint.
        painted_selected_ = selected;
        TRect r(0, 0, width(), height());
        TOwnerDrawState state;
        if (selected)
            state << odSelected;
        if (!item_->Enabled())
            state << odDisabled << odGrayed;
        if (item_->Checked())
            state << odChecked;
        if (item_->Default())
            state << odDefault;
        run_guarded(item_, [&] {
            // OnAdvancedDrawItem wins over OnDrawItem, and either one replaces the default drawing
            // entirely, background included.
            if (item_->OnAdvancedDrawItem)
                item_->OnAdvancedDrawItem(item_, &canvas, r, state);
            else if (item_->OnDrawItem)
                item_->OnDrawItem(item_, &canvas, r, selected);
            else
                draw_default(canvas, r, selected);
        });
        // Undone in the reverse order of the set-up. The painter is local to this function, so its
        // registration must be cleared before it returns.
        canvas.SetHandle(nullptr);
        ReleaseDC(this, dc);
        win::clear_window_painter(this);
    }
    void mouseMoveEvent(QMouseEvent*) override
    {
        // Over a line or a disabled item nothing is highlighted.
        QAction* wanted = action_->isEnabled() ? action_ : nullptr;
        if (menu_->activeAction() != wanted)
            menu_->setActiveAction(wanted);
        // A move from one owner-drawn item to another changes two rows, the one that lost the
        // highlight and this one, so all are checked.
        refresh_all();
    }
    void leaveEvent(QEvent*) override
    {
        // Out of the menu nothing stays highlighted; the next item the mouse
        // enters takes the highlight on its first move.
        if (menu_->activeAction() == action_)
            menu_->setActiveAction(nullptr);
        refresh_all();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (!action_->isEnabled() || item_->IsLine())
            return;
        // The trigger stores the item in chosen through the connection made in fill_menu; Popup
        // reads it after the menu has closed. Lines and disabled items swallow the release and
        // leave the menu open.
        action_->trigger();
        menu_->close();
    }

private:
    bool is_selected() const { return menu_->activeAction() == action_; }
    // Paints again when the highlight came or went since the last paint.
    void refresh()
    {
        if (is_selected() != painted_selected_)
            update();
    }
    void refresh_all()
    {
        // Ordinary items fail the casts and are skipped, as the menu paints those itself.
        for (QAction* each : menu_->actions())
            if (auto* widget_action = qobject_cast<QWidgetAction*>(each))
                if (auto* item = dynamic_cast<OwnerDrawnItem*>(widget_action->defaultWidget()))
                    item->refresh();
    }
    void draw_default(TCanvas& canvas, const TRect& r, bool selected)
    {
        canvas.Brush()->SetColor(selected ? clHighlight : clMenu);
        canvas.FillRect(r);
        if (item_->IsLine()) {
            canvas.Pen()->SetColor(clBtnShadow);
            canvas.MoveTo(r.Left + 2, r.Top + r.Height() / 2);
            canvas.LineTo(r.Right - 2, r.Top + r.Height() / 2);
            return;
        }
        // Centred in the row: a 16 high image in a row of 21 sits (21 - 16) / 2 = 2 pixels down.
        // An item without a picture needs no test, because Draw ignores an index out of range.
        if (images_)
            images_->Draw(&canvas, r.Left + 2, r.Top + (r.Height() - images_->Height()) / 2, item_->ImageIndex(),
                          item_->Enabled());
        canvas.Font()->SetColor(!item_->Enabled() ? clGrayText : selected ? clHighlightText : clMenuText);
        canvas.Brush()->SetStyle(bsClear);
        std::wstring text = item_->Caption();
        TRect tr(r.Left + 28, r.Top, r.Right, r.Bottom);
        canvas.TextRect(tr, text, TTextFormat{tfSingleLine, tfVerticalCenter});
    }

    TMenuItem* item_;
    QMenu* menu_;
    QAction* action_;
    TCustomImageList* images_;
    QSize measured_;
    bool painted_selected_ = false;
};

QIcon item_icon(TCustomImageList* images, int index, bool enabled)
{
    // An empty icon is the answer for a missing list or an index out of range, so callers pass the
    // item's index unchecked.
    if (!images || index < 0 || index >= images->Count())
        return {};
    TBitmap bmp;
    images->GetBitmap(index, &bmp);
    QPixmap pm = QPixmap::fromImage(image_of(bmp));
    (void)enabled;
    return QIcon(pm);
}

// Builds the Qt menu from the item tree and calls itself for submenus. All levels share the one
// chosen pointer, so a pick at any depth reaches Popup; the variable behind it must outlive the
// showing of the menu.
void fill_menu(QMenu* menu, TMenuItem* root, TCustomImageList* images, TMenuItem** chosen, bool owner_draw)
{
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (auto* a = dynamic_cast<TCustomAction*>(item->Action())) {
            // The action gets its chance to update first, then SetAction copies the fresh values.
            // Both must precede the Visible test and the reading of the caption below.
            a->Update();
            item->SetAction(a);
        }
        if (!item->Visible())
            continue;
        // Items with children take the ordinary path even in an owner-drawn menu, because the
        // widget has no submenu. A line in such a menu becomes a disabled widget item, so it
        // cannot be highlighted.
        if ((owner_draw || item->OnDrawItem || item->OnAdvancedDrawItem) && item->Count() == 0) {
            auto* action = new QWidgetAction(menu);
            action->setText(QString::fromStdWString(item->Caption()));
            action->setEnabled(item->Enabled() && !item->IsLine());
            action->setDefaultWidget(new OwnerDrawnItem(item, menu, action, images));
            QObject::connect(action, &QAction::triggered, [chosen, item] { *chosen = item; });
            menu->addAction(action);
            continue;
        }
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        QString text = QString::fromStdWString(item->Caption());
        // Qt sets what follows the tab in the shortcut column. It is text alone: no key is
        // registered with the action here.
        if (item->ShortCut() != scNone)
            text += u'\t' + QString::fromStdWString(ShortCutToText(item->ShortCut()));
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(item_icon(images, item->ImageIndex(), item->Enabled()), text);
            sub->setEnabled(item->Enabled());
            fill_menu(sub, item, images, chosen, owner_draw);
            continue;
        }
        QAction* action = menu->addAction(item_icon(images, item->ImageIndex(), item->Enabled()), text);
        action->setEnabled(item->Enabled());
        // Qt shows a check mark on checkable actions, so this comes before setChecked. Qt's own
        // toggle on a click does not matter: the lasting state changes in TMenuItem::Click, and
        // the next showing builds the menu afresh.
        action->setCheckable(item->Checked() || item->RadioItem() || item->AutoCheck());
        action->setChecked(item->Checked());
        QObject::connect(action, &QAction::triggered, [chosen, item] { *chosen = item; });
    }
}

} // namespace

void TPopupMenu::Popup(int x, int y)
{
    // Runs before the menu is built, so items the handler adds, hides or renames appear in this
    // showing.
    if (OnPopup)
        run_guarded(this, [this] { OnPopup(this); });
    QMenu menu;
    TMenuItem* chosen = nullptr;
    fill_menu(&menu, Items(), Images(), &chosen, OwnerDraw());
    // Kept for a popup opened while another is showing: when the inner one closes, the outer one
    // is again the showing popup.
    TPopupMenu* previous = showing_popup;
    showing_popup = this;
    {
        win::ActivationKeeper activation;
        // Blocks in an event loop until the menu closes. A menu dismissed without a pick leaves
        // chosen null.
        menu.exec(QPoint(x, y));
    }
    showing_popup = previous;
    if (!chosen)
        return;
    // The item's click comes from the event loop, after the menu closed.
    QTimer::singleShot(0, [chosen] {
        // The item may have been destroyed between the pick and this call. The lookup compares the
        // pointer without following it, and the click is dropped if the item is gone.
        if (live_items().count(chosen))
            run_guarded(chosen, [chosen] { chosen->Click(); });
    });
}
