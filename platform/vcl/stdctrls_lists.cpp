// Combo box and list box on Qt's combo box and list view.
#include "platform/vcl/stdctrls.h"

#include "platform/vcl/control_widget.h"
#include "platform/vcl/native_bridge.h"
#include "platform/vcl/owner_draw.h"
#include "platform/win/gdi.h"
#include "platform/win/syscolors.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

QString Q(const std::wstring& s) { return QString::fromStdWString(s); }

// The canvas of an owner-drawn item before the owner draws: the control's
// font, and the selection colours for a selected item.
void PrepareItemCanvas(TCanvas* canvas, TControl* control, TOwnerDrawState state)
{
    // One canvas serves all the items of a control, so font and brush are set afresh for each
    // item; otherwise whatever an OnDrawItem handler left on it would carry over to the next one.
    canvas->SetFont(*control->Font());
    canvas->Brush()->SetStyle(bsSolid);
    // Selection is tested first: an item that is both selected and disabled gets the highlight
    // colours, not the grey ones.
    if (state.Contains(odSelected)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else if (state.Contains(odDisabled)) {
        // As the system draws a disabled list's text before the owner does.
        canvas->Brush()->SetColor(clBtnFace);
        canvas->Font()->SetColor(clGrayText);
    } else {
        canvas->Brush()->SetColor(control->Color());
    }
}

// The default drawing of an item: its background and its text.
void DrawItemText(TCanvas* canvas, const TRect& rect, const std::wstring& text)
{
    canvas->FillRect(rect);
    canvas->TextOut(rect.Left + 2, rect.Top, text);
}

} // namespace

// Combo box ----------------------------------------------------------------------------

// The Qt combo box of a TCustomComboBox: reports the list opening and
// closing, and draws an owner-drawn current item in its edit field.
class NativeCombo : public QComboBox {
public:
    explicit NativeCombo(TCustomComboBox* owner) : owner_(owner) {}
    void showPopup() override
    {
        // The order matters: a DropDown handler may fill the items, which rebuilds the Qt combo
        // through SyncNative before Qt opens the list with them. The width is read after the
        // handler too, so it can still be set there.
        owner_->DropDown();
        if (owner_->dropped_width_ > 0)
            view()->setMinimumWidth(owner_->dropped_width_);
        owner_->dropped_ = true;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // The flag makes CloseUp run once for each opening, even if Qt hides the popup again. It
        // is cleared before the call, so a handler that asks DroppedDown gets false.
        if (owner_->dropped_) {
            owner_->dropped_ = false;
            owner_->CloseUp();
        }
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!owner_->OwnerDraw()) {
            QComboBox::paintEvent(e);
            return;
        }
        QPainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // With text and icon emptied, the style is left with the frame and the arrow; the content
        // of the edit field comes from DrawItem below.
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, this);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // This is -1 while nothing is chosen, and DrawItem gets it unchanged.
        int index = owner_->item_index_;
        // odComboBoxEdit lets a handler tell the field from a row of the open list. A disabled
        // field gets no selection flags; a focused one is drawn in the selection colours.
        TOwnerDrawState state{odComboBoxEdit};
        if (!isEnabled())
            state << odDisabled;
        else if (hasFocus())
            state << odSelected << odFocused;
        PaintOwnerDrawn(&painter, field, owner_->Canvas(),
                        [&](const TRect& r) { owner_->DrawItem(index, r, state); });
    }

private:
    TCustomComboBox* owner_;
};

// Items of an owner-drawn list (combo box or list box), drawn by the owner.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    using Draw = std::function<void(int, const TRect&, TOwnerDrawState)>;
    using Measure = std::function<int(int)>;
    // The canvas stays the control's property. The two callbacks lead back to the control's
    // DrawItem and MeasureItem, so one delegate class serves both kinds of list.
    OwnerDrawDelegate(QObject* parent, TCanvas* canvas, Draw draw, Measure measure)
        : QStyledItemDelegate(parent), canvas_(canvas), draw_(std::move(draw)), measure_(std::move(measure))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Qt's item state is translated into the flags that DrawItem takes. The flags are
        // independent, so a row can be selected, focused and disabled at once.
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected)
            state << odSelected;
        if (option.state & QStyle::State_HasFocus)
            state << odFocused;
        if (!(option.state & QStyle::State_Enabled))
            state << odDisabled;
        int row = index.row();
        PaintOwnerDrawn(painter, option.rect, canvas_, [&](const TRect& r) { draw_(row, r, state); });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width is passed through; only the height is the owner's to decide, row by row.
        return QSize(option.rect.width(), measure_(index.row()));
    }

private:
    TCanvas* canvas_;
    Draw draw_;
    Measure measure_;
};

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TNativeControl(owner), items_(std::make_unique<TStringList>()), canvas_(std::make_unique<TCanvas>())
{
    // Clicks come from the list, not from the mouse on the control.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(Left(), Top(), 145, 23);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    // Changes to the list come back through this hook, which is how code that edits the items
    // directly still updates the Qt combo.
    static_cast<TStringList*>(items_.get())->OnChange = [this](TObject*) { items_changed(); };
}

TCustomComboBox::~TCustomComboBox()
{
    // The hook holds this, so it is taken off before the members go; a late change in the list
    // must not call into a control that is being destroyed.
    static_cast<TStringList*>(items_.get())->OnChange = nullptr;
}

// Null while there is no bridge or its widget is not a combo box, so each caller tests the result
// and otherwise works on the stored fields alone.
QComboBox* TCustomComboBox::combo() const { return bridge() ? qobject_cast<QComboBox*>(bridge()->native()) : nullptr; }

QWidget* TCustomComboBox::CreateNative()
{
    auto* combo = new NativeCombo(this);
    // Qt emits activated when the user picks an entry, not when the index is set by code, so
    // SetItemIndex does not come through here. Index and text are stored before Click and Select,
    // so handlers already see the new choice.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this](int index) {
        run_guarded(this, [&] {
            item_index_ = index;
            text_ = items_->Get(index);
            Click();
            Select();
        });
    });
    return combo;
}

void TCustomComboBox::SyncNative()
{
    QComboBox* c = combo();
    if (!c)
        return;
    syncing_ = true;
    // Rebuilding the rows moves Qt's current index several times; with the combo's signals
    // blocked, these passing states are not reported.
    QSignalBlocker block(c);
    bool editable = Editable();
    c->setEditable(editable);
    // SyncNative runs after each change of the items, while the line edit usually stays the same
    // object. Remembering the one already hooked up prevents a second connection, which would run
    // Change twice for each keystroke.
    if (editable && c->lineEdit() && c->lineEdit() != watched_edit_) {
        watched_edit_ = c->lineEdit();
        c->lineEdit()->setFrame(false);
        bridge()->watch(c->lineEdit());
        // textEdited is emitted for the user's typing but not for text set by code, so SetText and
        // the rebuild below do not cause a Change.
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this](const QString& t) {
            text_ = t.toStdWString();
            run_guarded(this, [this] { Change(); });
        });
    }
    // Clearing and refilling loses Qt's current index and the typed text, so both are put back
    // afterwards. The index goes first because setting it also writes that item's text into the
    // field: with index -1 and text_ "ab", the field ends up showing "ab" again.
    c->clear();
    for (int i = 0; i < items_->Count(); ++i)
        c->addItem(Q(items_->Get(i)));
    c->setMaxVisibleItems(std::max(1, drop_down_count_));
    c->setCurrentIndex(item_index_);
    if (editable)
        c->setEditText(Q(text_));
    // The delegate is installed once and belongs to the combo as its child. Its callbacks read the
    // control's fields when they are called, so a new item height needs no new delegate.
    if (OwnerDraw() && !dynamic_cast<OwnerDrawDelegate*>(c->itemDelegate()))
        c->setItemDelegate(new OwnerDrawDelegate(
            c, canvas_.get(), [this](int i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); },
            [this](int i) {
                // The handler starts from the common item height and may change it; with the fixed
                // style all rows keep that height.
                int h = item_height_;
                if (OwnerDrawVariable())
                    MeasureItem(i, h);
                return h;
            }));
    syncing_ = false;
}

void TCustomComboBox::items_changed()
{
    // An index past the new end is dropped before the rebuild reads it: with index 3 and three
    // items left, the choice becomes -1.
    if (item_index_ >= items_->Count())
        item_index_ = -1;
    SyncNative();
}

void TCustomComboBox::SetItems(TStrings* value)
{
    if (value)
        items_->Assign(value);
}

int TCustomComboBox::ItemIndex() const { return item_index_; }

void TCustomComboBox::SetItemIndex(int value)
{
    // Out-of-range values mean no choice rather than an error: with three items, 3 and -5 both
    // become -1, and the text is emptied with it.
    if (value < -1 || value >= items_->Count())
        value = -1;
    item_index_ = value;
    text_ = value >= 0 ? items_->Get(value) : std::wstring();
    if (QComboBox* c = combo()) {
        QSignalBlocker block(c);
        c->setCurrentIndex(value);
        if (c->isEditable())
            c->setEditText(Q(text_));
        // An owner-drawn field is painted from item_index_, so a repaint is requested here
        // explicitly.
        c->update();
    }
}

void TCustomComboBox::CreateParams(TCreateParams& params)
{
    TNativeControl::CreateParams(params);
    // Indexed by style_, so the entries must keep the order of TComboBoxStyle. Both owner-drawn
    // styles are built on CBS_DROPDOWNLIST and therefore have no edit field.
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    params.Style |= styles[style_] | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
}

bool TCustomComboBox::Editable() const
{
    // Once a window exists its own style bits decide, not style_, so changes made to the style in
    // CreateParams are respected. The low two bits hold the kind as a number (simple 1, drop-down
    // 2, list 3), which is why they are compared as a whole and not tested one by one.
    if (HandleAllocated()) {
        DWORD kind = WindowStyle() & 0x3;
        return kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
    }
    return style_ == csDropDown || style_ == csSimple;
}

bool TCustomComboBox::OwnerDraw() const
{
    if (HandleAllocated())
        return WindowStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
    return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable;
}

bool TCustomComboBox::OwnerDrawVariable() const
{
    return HandleAllocated() ? (WindowStyle() & CBS_OWNERDRAWVARIABLE) != 0 : style_ == csOwnerDrawVariable;
}

std::wstring TCustomComboBox::GetText() const
{
    // With an edit field, Qt holds the current text and text_ stands in until there is a widget.
    // Without one, the text is that of the chosen item, or empty.
    if (Editable()) {
        if (QComboBox* c = combo())
            return c->currentText().toStdWString();
        return text_;
    }
    return item_index_ >= 0 ? items_->Get(item_index_) : std::wstring();
}

void TCustomComboBox::SetText(const std::wstring& text)
{
    if (Editable()) {
        text_ = text;
        if (QComboBox* c = combo()) {
            QSignalBlocker block(c);
            c->setEditText(Q(text));
        }
        // An editable combo keeps any text; the index merely follows it to the first item that is
        // exactly equal. With items "a", "b", "b", the text "b" gives 1 and "c" gives -1.
        int found = -1;
        for (int i = 0; i < items_->Count(); ++i)
            if (items_->Get(i) == text) {
                found = i;
                break;
            }
        item_index_ = found;
    } else {
        // Without an edit field only the text of an item can be shown, so a text that is not found
        // clears the choice.
        SetItemIndex(items_->IndexOf(text));
    }
    TNativeControl::SetText(text);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    if (value == style_)
        return;
    // Stored before the window is recreated, because CreateParams picks the new style bits by this
    // field.
    style_ = value;
    // The style bits belong to the window.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomComboBox::SetItemHeight(int value)
{
    item_height_ = std::max(1, value);
    SyncNative();
}

void TCustomComboBox::SetDropDownCount(int value)
{
    drop_down_count_ = value;
    if (QComboBox* c = combo())
        c->setMaxVisibleItems(std::max(1, value));
}

bool TCustomComboBox::DroppedDown() const { return dropped_; }

void TCustomComboBox::SetDroppedDown(bool value)
{
    QComboBox* c = combo();
    // Asking for the state already in force does nothing, so DropDown and CloseUp are not reported
    // twice. dropped_ itself is changed by NativeCombo's overrides, which the calls below reach.
    if (!c || value == dropped_)
        return;
    if (value)
        c->showPopup();
    else
        c->hidePopup();
}

void TCustomComboBox::SelectAll()
{
    if (QComboBox* c = combo(); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

int TCustomComboBox::SelStart() const
{
    QComboBox* c = combo();
    QLineEdit* e = c ? c->lineEdit() : nullptr;
    if (!e)
        return 0;
    // Qt reports a selection start of -1 when nothing is selected; the cursor position then takes
    // its place.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TCustomComboBox::SetSelStart(int value)
{
    if (QComboBox* c = combo(); c && c->lineEdit())
        c->lineEdit()->setCursorPosition(value);
}

int TCustomComboBox::SelLength() const
{
    QComboBox* c = combo();
    return c && c->lineEdit() ? c->lineEdit()->selectionLength() : 0;
}

void TCustomComboBox::SetSelLength(int value)
{
    // The selection extends from the current start, so a caller sets SelStart first and SelLength
    // second; moving the cursor in SetSelStart drops an existing selection.
    if (QComboBox* c = combo(); c && c->lineEdit())
        c->lineEdit()->setSelection(SelStart(), value);
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    // OnChange is the fallback: a choice from the list reaches it only if no OnSelect is assigned.
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    PrepareItemCanvas(Canvas(), this, State);
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DrawItemText(Canvas(), Rect, Index >= 0 && Index < items_->Count() ? items_->Get(Index) : std::wstring());
}

void TCustomComboBox::MeasureItem(int Index, int& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::KeyDown(WORD& key, TShiftState shift) { TNativeControl::KeyDown(key, shift); }

void TCustomComboBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // While the list is open the control claims all keys, so that Enter and Escape go to the
        // list and not to the dialog's buttons.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
        return;
    case CB_GETCURSEL: m.Result = item_index_; return;
    case CB_SETCURSEL:
        // WParam is unsigned; going through the signed type of the same width turns it back into
        // -1 when the caller clears the choice. The reply is the index after the range check.
        SetItemIndex(static_cast<int>(static_cast<std::intptr_t>(m.WParam)));
        m.Result = item_index_;
        return;
    case CB_SHOWDROPDOWN:
        SetDroppedDown(m.WParam != 0);
        m.Result = 1;
        return;
    case CB_GETDROPPEDSTATE: m.Result = dropped_ ? 1 : 0; return;
    case WM_KILLFOCUS:
        // The list does not stay open behind a control that left.
        if (dropped_)
            SetDroppedDown(false);
        break;
    case CB_SETITEMHEIGHT: {
        int h = static_cast<int>(m.LParam);
        // An index of -1 addresses the edit field, other values the rows. A field height of 17
        // makes the control 23 high, the height set in the constructor.
        if (static_cast<std::intptr_t>(m.WParam) == -1) {
            // The edit field: the control is the field and its frame.
            edit_height_ = h;
            SetHeight(h + 6);
        } else {
            SetItemHeight(h);
        }
        return;
    }
    case CB_GETITEMHEIGHT:
        // Until a field height has been set it is derived from the control: a height of 23 gives
        // 17, the reverse of the calculation above.
        m.Result = static_cast<std::intptr_t>(m.WParam) == -1 ? (edit_height_ ? edit_height_ : Height() - 6) : item_height_;
        return;
    case CB_SETDROPPEDWIDTH:
        dropped_width_ = static_cast<int>(m.WParam);
        m.Result = dropped_width_;
        return;
    // Zero stands for no width of its own; the list is then reported as wide as the control, and
    // showPopup sets no minimum.
    case CB_GETDROPPEDWIDTH: m.Result = dropped_width_ > 0 ? dropped_width_ : Width(); return;
    default: break;
    }
    TNativeControl::WndProc(m);
}

// List box ---------------------------------------------------------------------------

// The rows of a list box, asked from the control each time they show.
class ListItemModel : public QAbstractListModel {
public:
    explicit ListItemModel(TCustomListBox* owner) : owner_(owner) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : owner_->Count(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The text is fetched through the control's list box messages, so a virtual list is asked
        // by way of OnData and no copy is kept here.
        if (role == Qt::DisplayRole)
            return Q(owner_->item_text(index.row()));
        // Only the height is prescribed. An owner-drawn list does not get its size from here but
        // from OwnerDrawDelegate.
        if (role == Qt::SizeHintRole)
            return QSize(-1, owner_->item_height_);
        return {};
    }
    void reset()
    {
        // Nothing changes between the two calls because the model stores no rows; the pair just
        // makes the view discard what it knows and ask again.
        beginResetModel();
        endResetModel();
    }

private:
    TCustomListBox* owner_;
};

TCustomListBox::TCustomListBox(TComponent* owner)
    : TNativeControl(owner), items_(std::make_unique<TStringList>()), canvas_(std::make_unique<TCanvas>())
{
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    TWinControl::SetBorderStyle(bsSingle);
    static_cast<TStringList*>(items_.get())->OnChange = [this](TObject*) { items_changed(); };
}

TCustomListBox::~TCustomListBox()
{
    // Taken off for the same reason as in the combo box: the hook refers to this.
    static_cast<TStringList*>(items_.get())->OnChange = nullptr;
}

QListView* TCustomListBox::view() const { return bridge() ? qobject_cast<QListView*>(bridge()->native()) : nullptr; }

QWidget* TCustomListBox::CreateNative()
{
    auto* list = new QListView();
    // The border belongs to the control, through frame_widths and WM_NCPAINT, so Qt's own frame
    // would be a second one.
    list->setFrameShape(QFrame::NoFrame);
    // With uniform sizes the view may measure one row and use it for all, which does not hold when
    // MeasureItem gives each row its own height.
    list->setUniformItemSizes(!OwnerDrawVariable());
    model_ = new ListItemModel(this);
    // The list owns the model, so model_ is usable only as long as the view exists; the methods
    // below test view() before they use it.
    model_->setParent(list);
    // The view gets its selection model together with the model, so this must come before the
    // connection to selectionModel().
    list->setModel(model_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current row: a list that takes the focus selects nothing.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [this, list] {
        // Selections made by SyncNative and SetItemIndex arrive here too; the flag keeps them from
        // being reported as clicks.
        if (syncing_)
            return;
        QModelIndexList rows = list->selectionModel()->selectedRows();
        int index = rows.isEmpty() ? -1 : rows.first().row();
        if (index == item_index_)
            return;
        item_index_ = index;
        run_guarded(this, [this] { Click(); });
    });
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [this] { run_guarded(this, [this] { DblClick(); }); });
    return list;
}

void TCustomListBox::SyncNative()
{
    QListView* v = view();
    if (!v)
        return;
    syncing_ = true;
    // The reset drops the view's selection, so the chosen row and the first visible row are
    // applied again below from the stored fields, each only if it still exists.
    model_->reset();
    if (OwnerDraw() && !dynamic_cast<OwnerDrawDelegate*>(v->itemDelegate()))
        v->setItemDelegate(new OwnerDrawDelegate(
            v, canvas_.get(), [this](int i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); },
            [this](int i) {
                int h = item_height_;
                if (OwnerDrawVariable())
                    MeasureItem(i, h);
                return h;
            }));
    if (item_index_ >= 0 && item_index_ < Count())
        v->setCurrentIndex(model_->index(item_index_, 0));
    else
        v->clearSelection();
    if (top_index_ > 0 && top_index_ < Count())
        v->scrollTo(model_->index(top_index_, 0), QAbstractItemView::PositionAtTop);
    syncing_ = false;
}

void TCustomListBox::items_changed()
{
    if (item_index_ >= Count())
        item_index_ = -1;
    SyncNative();
}

void TCustomListBox::SetItems(TStrings* value)
{
    if (value)
        items_->Assign(value);
}

void TCustomListBox::CreateParams(TCreateParams& params)
{
    TNativeControl::CreateParams(params);
    // Indexed by style_ in the order of TListBoxStyle. The virtual styles have no bits of their
    // own here; LBS_NODATA below marks them, and IsVirtual reads it back from the window.
    static const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, 0, LBS_OWNERDRAWFIXED};
    params.Style |= LBS_NOTIFY | styles[style_];
    params.Style |= (style_ == lbVirtual || style_ == lbVirtualOwnerDraw) ? LBS_NODATA : LBS_HASSTRINGS;
}

bool TCustomListBox::IsVirtual() const
{
    if (HandleAllocated())
        return (WindowStyle() & LBS_NODATA) != 0;
    return style_ == lbVirtual || style_ == lbVirtualOwnerDraw;
}

bool TCustomListBox::OwnerDraw() const
{
    if (HandleAllocated())
        return (WindowStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    return style_ == lbOwnerDrawFixed || style_ == lbOwnerDrawVariable || style_ == lbVirtualOwnerDraw;
}

bool TCustomListBox::OwnerDrawVariable() const
{
    return HandleAllocated() ? (WindowStyle() & LBS_OWNERDRAWVARIABLE) != 0 : style_ == lbOwnerDrawVariable;
}

// A virtual list has only a number of rows; its texts are not in items_. Range checks therefore go
// through Count and not through the items.
int TCustomListBox::Count() const { return IsVirtual() ? count_ : items_->Count(); }

void TCustomListBox::SetCount(int value)
{
    // A list that holds its items ignores the call. Otherwise the LB_SETCOUNT case in WndProc does
    // the work, so the property and the message behave alike; negative values count as 0.
    if (IsVirtual())
        Perform(LB_SETCOUNT, static_cast<WPARAM>(std::max(value, 0)), 0);
}

void TCustomListBox::SetItemIndex(int value)
{
    if (value < -1 || value >= Count())
        value = -1;
    item_index_ = value;
    if (QListView* v = view()) {
        // The selection handler sees the flag and returns, so a change made by code causes no
        // Click.
        syncing_ = true;
        if (value >= 0)
            v->setCurrentIndex(model_->index(value, 0));
        else
            v->clearSelection();
        syncing_ = false;
    }
}

int TCustomListBox::TopIndex() const
{
    if (QListView* v = view()) {
        // The row under the view's top left corner is the first visible one; an empty list has
        // none there and reports 0.
        QModelIndex i = v->indexAt(QPoint(1, 1));
        return i.isValid() ? i.row() : 0;
    }
    return top_index_;
}

void TCustomListBox::SetTopIndex(int value)
{
    // The value is kept even when it lies past the end: 50 in a list of 10 rows does not scroll
    // now, but does when SyncNative runs after the count has grown to 100.
    top_index_ = std::max(0, value);
    if (QListView* v = view(); v && top_index_ < Count())
        v->scrollTo(model_->index(top_index_, 0), QAbstractItemView::PositionAtTop);
}

void TCustomListBox::SetStyle(TListBoxStyle value)
{
    if (value == style_)
        return;
    style_ = value;
    // The style bits belong to the window.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomListBox::SetItemHeight(int value)
{
    item_height_ = std::max(1, value);
    SyncNative();
}

TRect TCustomListBox::ItemRect(int index) const
{
    if (QListView* v = view(); v && index >= 0 && index < Count()) {
        // The rectangle is in viewport coordinates; it is carried to the view's parent and then
        // made relative to the client area. With viewport and client area both at (2, 2), a row at
        // (0, 36) of size 117 by 18 maps to (2, 38) and gives (0, 36, 117, 54). Right and bottom
        // lie just outside the row.
        QRect r = v->visualRect(model_->index(index, 0));
        QPoint p = v->viewport()->mapTo(v->parentWidget(), r.topLeft());
        RECT ca = const_cast<TCustomListBox*>(this)->client_area();
        return TRect(p.x() - ca.left, p.y() - ca.top, p.x() - ca.left + r.width(), p.y() - ca.top + r.height());
    }
    return TRect();
}

int TCustomListBox::ItemAtPos(const TPoint& pos, bool existing) const
{
    QListView* v = view();
    if (!v)
        return -1;
    RECT ca = const_cast<TCustomListBox*>(this)->client_area();
    // The same conversion as in ItemRect, run backwards.
    QPoint p = v->viewport()->mapFrom(v->parentWidget(), QPoint(pos.x + ca.left, pos.y + ca.top));
    QModelIndex i = v->indexAt(p);
    if (i.isValid())
        return i.row();
    // Off the rows, existing decides: true gives -1, false gives Count(), the position after the
    // last row, as an insertion would use it.
    return existing ? -1 : Count();
}

void TCustomListBox::Clear()
{
    if (IsVirtual())
        SetCount(0);
    else
        items_->Clear();
}

std::wstring TCustomListBox::item_text(int index)
{
    // An empty text and LB_ERR, which is negative, both end here with an empty string.
    LRESULT length = Perform(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    // One character more than the length, for the terminator that LB_GETTEXT writes; the resize
    // below removes it again. For "abc" the buffer has four characters and the result three.
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got = Perform(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0)
        return {};
    buffer.resize(static_cast<std::size_t>(std::min<LRESULT>(got, length)));
    return buffer;
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    PrepareItemCanvas(Canvas(), this, State);
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DrawItemText(Canvas(), Rect, item_text(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomListBox::SetCtl3D(bool value)
{
    if (value == ctl3d_)
        return;
    // Stored before the message goes out, since frame_widths and WM_NCPAINT both read it.
    ctl3d_ = value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

TRect TCustomListBox::frame_widths() const
{
    // Only a single border without the 3D look is measured here, the same condition under which
    // WM_NCPAINT draws it; the two must agree, or the frame would not fit the space kept for it.
    if (BorderStyle() != bsSingle || ctl3d_)
        return TNativeControl::frame_widths();
    // The plain window border: as thin as the system measures it.
    int x = BorderWidth() + GetSystemMetrics(SM_CXBORDER);
    int y = BorderWidth() + GetSystemMetrics(SM_CYBORDER);
    // The rectangle holds the thickness of the four sides, not a position: a border width of 0 and
    // system borders of 1 give (1, 1, 1, 1).
    return TRect(x, y, x, y);
}

void TCustomListBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_NCPAINT:
        if (BorderStyle() == bsSingle && !ctl3d_) {
            HDC dc = GetWindowDC(Handle());
            RECT r{0, 0, Width(), Height()};
            // The brush belongs to the system and is not deleted; the window DC is released after
            // use.
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            ReleaseDC(Handle(), dc);
            m.Result = 0;
            return;
        }
        break;
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        int index = static_cast<int>(m.WParam);
        std::wstring text;
        // Set in advance, so the early returns below report failure: an index outside the list, or
        // a virtual list without OnData.
        m.Result = LB_ERR;
        if (index < 0 || index >= Count())
            return;
        if (IsVirtual()) {
            if (!OnData)
                return;
            OnData(this, index, text);
        } else {
            text = items_->Get(index);
        }
        // Both messages answer with the length without the terminator. LB_GETTEXT also writes the
        // terminator, so its buffer needs one character more than this.
        m.Result = static_cast<LRESULT>(text.size());
        if (m.Msg == LB_GETTEXT && m.LParam) {
            auto* out = reinterpret_cast<wchar_t*>(m.LParam);
            std::copy(text.begin(), text.end(), out);
            out[text.size()] = 0;
        }
        return;
    }
    case LB_GETCOUNT: m.Result = Count(); return;
    case LB_SETCOUNT:
        count_ = static_cast<int>(m.WParam);
        // Corrected before SyncNative, which selects the row again: with index 5 and a new count
        // of 5, the choice becomes -1.
        if (item_index_ >= count_)
            item_index_ = -1;
        SyncNative();
        m.Result = 0;
        return;
    case LB_RESETCONTENT:
        if (!IsVirtual()) {
            // The OnChange hook of the items brings the view up to date here; a virtual list has
            // no such hook and calls SyncNative itself.
            items_->Clear();
        } else {
            count_ = 0;
            SyncNative();
        }
        return;
    case LB_GETCURSEL: m.Result = item_index_; return;
    case LB_GETTOPINDEX: m.Result = TopIndex(); return;
    case LB_SETTOPINDEX: SetTopIndex(static_cast<int>(m.WParam)); return;
    case LB_GETITEMRECT:
        if (m.LParam)
            *reinterpret_cast<RECT*>(m.LParam) = ItemRect(static_cast<int>(m.WParam));
        m.Result = static_cast<int>(m.WParam) < Count() ? 1 : LB_ERR;
        return;
    default: break;
    }
    TNativeControl::WndProc(m);
}

