#include "platform/vcl/stdctrls.h"

#include "platform/vcl/control_widget.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/native_bridge.h"
#include "platform/vcl/owner_draw.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSignalBlocker>
#include <QItemSelectionModel>
#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <climits>

namespace {

QString Q(const std::wstring& s) { return QString::fromStdWString(s); }

// CR LF (and lone CR) line breaks of Win32 texts into the LF of Qt's text.
QString ToQtLines(const std::wstring& text)
{
    QString q = Q(text);
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    return q;
}

std::wstring FromQtLines(const QString& text)
{
    QString q = text;
    q.replace(QChar::ParagraphSeparator, '\n');
    q.replace(QChar::LineSeparator, '\n');
    q.replace("\n", "\r\n");
    return q.toStdWString();
}

Qt::Alignment QtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// Native controls ------------------------------------------------------------------

TNativeControl::TNativeControl(TComponent* owner) : TWinControl(owner) {}

TNativeControl::~TNativeControl() = default;

void TNativeControl::CreateWnd()
{
    TWinControl::CreateWnd();
    bridge_ = new NativeBridge(this, CreateNative());
    bridge_->apply_style(Color(), *Font());
    SyncNative();
    LayoutNative();
}

void TNativeControl::DestroyWnd()
{
    bridge_ = nullptr; // goes with the native widget, a child of the window
    TWinControl::DestroyWnd();
}

void TNativeControl::LayoutNative()
{
    if (bridge_)
        bridge_->layout(NativeInset());
}

void TNativeControl::WndProc(TMessage& message)
{
    TWinControl::WndProc(message);
    if (bridge_ && message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONDBLCLK)
        bridge_->forward_mouse(message);
    switch (message.Msg) {
    case WM_SIZE:
    case CM_BORDERCHANGED: LayoutNative(); break;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_PARENTCOLORCHANGED:
    case CM_PARENTFONTCHANGED:
        if (bridge_)
            bridge_->apply_style(Color(), *Font());
        break;
    default: break;
    }
}

void TNativeControl::DefaultHandler(TMessage& message)
{
    if (bridge_ && bridge_->default_handler(message))
        return;
    TWinControl::DefaultHandler(message);
}

// Edit ------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TNativeControl(owner)
{
    SetBounds(Left(), Top(), 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    TWinControl::SetBorderStyle(bsSingle);
}

TCustomEdit::~TCustomEdit() = default;

QLineEdit* TCustomEdit::line() const { return bridge() ? qobject_cast<QLineEdit*>(bridge()->native()) : nullptr; }

QWidget* TCustomEdit::CreateNative()
{
    auto* edit = new QLineEdit();
    edit->setFrame(false);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { native_text_changed(false); });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { modified_ = true; });
    return edit;
}

void TCustomEdit::SyncNative()
{
    QLineEdit* e = line();
    if (!e)
        return;
    {
        QSignalBlocker block(e);
        e->setText(Q(TControl::GetText()));
    }
    e->setMaxLength(max_length_ > 0 ? max_length_ : INT_MAX);
    e->setReadOnly(read_only_);
    e->setEchoMode(password_char_ ? QLineEdit::Password : QLineEdit::Normal);
    e->setAlignment(QtAlignment(alignment_));
    apply_margins();
}

int TCustomEdit::NativeInset() const { return BorderStyle() == bsSingle && !ctl3d_ ? 1 : 0; }

TRect TCustomEdit::frame_widths() const
{
    // Without the 3D edge the owner draws the one-pixel border itself.
    if (BorderStyle() == bsSingle && !ctl3d_)
        return TRect(BorderWidth(), BorderWidth(), BorderWidth(), BorderWidth());
    return TNativeControl::frame_widths();
}

void TCustomEdit::SetCtl3D(bool value)
{
    if (value == ctl3d_)
        return;
    ctl3d_ = value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TCustomEdit::SetBorderStyle(TBorderStyle style)
{
    TNativeControl::SetBorderStyle(style);
    LayoutNative();
}

std::wstring TCustomEdit::GetText() const
{
    if (QLineEdit* e = line())
        return e->text().toStdWString();
    return TNativeControl::GetText();
}

void TCustomEdit::SetText(const std::wstring& text)
{
    if (text == GetText())
        return;
    setting_text_ = true;
    if (QLineEdit* e = line())
        e->setText(Q(text)); // fires Change through the native notification
    else
        Change();
    setting_text_ = false;
    modified_ = false;
    std::wstring stored = TNativeControl::GetText();
    TNativeControl::SetText(text);
    if (stored == text)
        Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomEdit::native_text_changed(bool)
{
    // The Win32 edit tells its parent (EN_CHANGE) and the control reacts.
    if (TWinControl* parent = Parent(); parent && parent->HandleAllocated() && HandleAllocated())
        SendMessageW(parent->Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(Handle()));
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

int TCustomEdit::SelStart() const
{
    if (QLineEdit* e = line())
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr) {
        QTextCursor c = m->textCursor();
        return c.selectionStart();
    }
    return 0;
}

void TCustomEdit::SetSelStart(int value)
{
    if (QLineEdit* e = line()) {
        e->setCursorPosition(value);
    } else if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr) {
        QTextCursor c = m->textCursor();
        c.setPosition(std::clamp(value, 0, m->document()->characterCount() - 1));
        m->setTextCursor(c);
    }
}

int TCustomEdit::SelLength() const
{
    if (QLineEdit* e = line())
        return e->selectionLength();
    if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr) {
        QTextCursor c = m->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

void TCustomEdit::SetSelLength(int value)
{
    int start = SelStart();
    if (QLineEdit* e = line()) {
        e->setSelection(start, value);
    } else if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr) {
        QTextCursor c = m->textCursor();
        int last = m->document()->characterCount() - 1;
        c.setPosition(std::clamp(start, 0, last));
        c.setPosition(std::clamp(start + value, 0, last), QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

std::wstring TCustomEdit::SelText() const
{
    if (QLineEdit* e = line())
        return e->selectedText().toStdWString();
    if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr)
        return FromQtLines(m->textCursor().selectedText());
    return {};
}

void TCustomEdit::SetSelText(const std::wstring& value)
{
    if (QLineEdit* e = line())
        e->insert(Q(value));
    else if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr)
        m->textCursor().insertText(ToQtLines(value));
}

void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

void TCustomEdit::ClearSelection() { SetSelText(L""); }

void TCustomEdit::SetMaxLength(int value)
{
    max_length_ = std::max(value, 0);
    if (QLineEdit* e = line())
        e->setMaxLength(max_length_ > 0 ? max_length_ : INT_MAX);
}

void TCustomEdit::SetReadOnly(bool value)
{
    read_only_ = value;
    SyncNative();
}

void TCustomEdit::SetPasswordChar(wchar_t value)
{
    password_char_ = value;
    SyncNative();
}

void TCustomEdit::SetAlignment(TAlignment value)
{
    alignment_ = value;
    SyncNative();
}

void TCustomEdit::DoEnter()
{
    if (auto_select_ && !MultiLine() && !(ControlState() & csLButtonDown))
        SelectAll();
    TNativeControl::DoEnter();
}

void TCustomEdit::KeyPress(wchar_t& key)
{
    TNativeControl::KeyPress(key);
    if (char_case_ == ecUpperCase)
        key = static_cast<wchar_t>(QChar::toUpper(static_cast<char32_t>(key)));
    else if (char_case_ == ecLowerCase)
        key = static_cast<wchar_t>(QChar::toLower(static_cast<char32_t>(key)));
}

void TCustomEdit::apply_margins()
{
    if (QLineEdit* e = line())
        e->setTextMargins(left_margin_, 0, right_margin_, 0);
}

TRect TCustomEdit::EditRect()
{
    TRect r = ClientRect();
    r.Left += left_margin_ + NativeInset();
    r.Right -= right_margin_ + NativeInset();
    r.Top += NativeInset();
    r.Bottom -= NativeInset();
    return r;
}

void TCustomEdit::SetEditRectMargins(const TRect& rect)
{
    TRect c = ClientRect();
    left_margin_ = std::max(0, rect.Left - c.Left);
    right_margin_ = std::max(0, c.Right - rect.Right);
    apply_margins();
}

void TCustomEdit::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE:
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        if (MultiLine())
            m.Result |= DLGC_WANTALLKEYS;
        return;
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
        int end = static_cast<int>(m.LParam);
        int length = static_cast<int>(GetText().size());
        if (start < 0) {
            SetSelLength(0);
            return;
        }
        if (end < 0 || end > length)
            end = length;
        start = std::min(start, length);
        if (QLineEdit* e = line())
            e->setSelection(start, end - start);
        else {
            SetSelStart(start);
            SetSelLength(end - start);
        }
        return;
    }
    case EM_GETSEL: {
        DWORD start = static_cast<DWORD>(SelStart());
        DWORD end = start + static_cast<DWORD>(SelLength());
        if (m.WParam)
            *reinterpret_cast<DWORD*>(m.WParam) = start;
        if (m.LParam)
            *reinterpret_cast<DWORD*>(m.LParam) = end;
        m.Result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
        return;
    }
    case EM_GETRECT:
        if (m.LParam)
            *reinterpret_cast<RECT*>(m.LParam) = EditRect();
        return;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (m.LParam)
            SetEditRectMargins(TRect(*reinterpret_cast<const RECT*>(m.LParam)));
        return;
    case EM_SETMARGINS: {
        WORD left = LOWORD(static_cast<std::uintptr_t>(m.LParam));
        WORD right = HIWORD(static_cast<std::uintptr_t>(m.LParam));
        if ((m.WParam & EC_LEFTMARGIN) && left != 0xFFFF)
            left_margin_ = left;
        if ((m.WParam & EC_RIGHTMARGIN) && right != 0xFFFF)
            right_margin_ = right;
        apply_margins();
        return;
    }
    case EM_GETMARGINS:
        m.Result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(left_margin_), static_cast<WORD>(right_margin_)));
        return;
    case EM_GETMODIFY: m.Result = modified_ ? 1 : 0; return;
    case EM_SETMODIFY: modified_ = m.WParam != 0; return;
    case EM_LIMITTEXT: SetMaxLength(static_cast<int>(m.WParam)); return;
    case EM_SETREADONLY:
        SetReadOnly(m.WParam != 0);
        m.Result = 1;
        return;
    case EM_GETLINECOUNT: m.Result = 1; return;
    case WM_PAINT:
        TNativeControl::WndProc(m);
        if (BorderStyle() == bsSingle && !ctl3d_ && m.WParam) {
            // The one-pixel border of a flat edit.
            HBRUSH brush = CreateSolidBrush(ColorToRGB(clWindowFrame));
            RECT r = ClientRect();
            FrameRect(reinterpret_cast<HDC>(m.WParam), &r, brush);
            DeleteObject(brush);
        }
        return;
    default: break;
    }
    TNativeControl::WndProc(m);
}

// Memo ------------------------------------------------------------------------------

// The lines of a memo as a string list.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}
    int Count() const override { return static_cast<int>(lines().size()); }
    std::wstring Get(int index) const override
    {
        auto l = lines();
        if (index < 0 || index >= static_cast<int>(l.size()))
            Error(L"List index out of bounds (%d)", index);
        return l[static_cast<std::size_t>(index)];
    }
    void Put(int index, const std::wstring& text) override
    {
        auto l = lines();
        if (index < 0 || index >= static_cast<int>(l.size()))
            Error(L"List index out of bounds (%d)", index);
        l[static_cast<std::size_t>(index)] = text;
        store(l);
    }
    void Insert(int index, const std::wstring& text) override
    {
        auto l = lines();
        if (index < 0 || index > static_cast<int>(l.size()))
            Error(L"List index out of bounds (%d)", index);
        l.insert(l.begin() + index, text);
        store(l);
    }
    void Delete(int index) override
    {
        auto l = lines();
        if (index < 0 || index >= static_cast<int>(l.size()))
            Error(L"List index out of bounds (%d)", index);
        l.erase(l.begin() + index);
        store(l);
    }
    void Clear() override { memo_->SetText(L""); }

private:
    // A last line break ends the last line; it does not start another.
    std::vector<std::wstring> lines() const
    {
        std::wstring text = memo_->GetText();
        std::vector<std::wstring> out;
        if (text.empty())
            return out;
        std::size_t pos = 0;
        for (;;) {
            std::size_t br = text.find(L"\r\n", pos);
            if (br == std::wstring::npos) {
                if (pos < text.size())
                    out.push_back(text.substr(pos));
                break;
            }
            out.push_back(text.substr(pos, br - pos));
            pos = br + 2;
        }
        return out;
    }
    void store(const std::vector<std::wstring>& l)
    {
        std::wstring text;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i)
                text += L"\r\n";
            text += l[i];
        }
        memo_->SetText(text);
    }
    TCustomMemo* memo_;
};

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(this))
{
    SetBounds(Left(), Top(), 185, 89);
    SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

QPlainTextEdit* TCustomMemo::memo() const
{
    return bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr;
}

QWidget* TCustomMemo::CreateNative()
{
    auto* edit = new QPlainTextEdit();
    edit->setFrameShape(QFrame::NoFrame);
    edit->setTabChangesFocus(false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
        if (!setting_text_)
            SetModified(true);
        native_text_changed(!setting_text_);
    });
    return edit;
}

void TCustomMemo::SyncNative()
{
    QPlainTextEdit* m = memo();
    if (!m)
        return;
    {
        QSignalBlocker block(m);
        m->setPlainText(ToQtLines(TControl::GetText()));
    }
    m->setReadOnly(ReadOnly());
    m->setLineWrapMode(word_wrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    bool horz = scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth;
    bool vert = scroll_bars_ == ssVertical || scroll_bars_ == ssBoth;
    m->setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (has_format_rect_)
        SetEditRectMargins(format_rect_);
}

std::wstring TCustomMemo::GetText() const
{
    if (QPlainTextEdit* m = memo())
        return FromQtLines(m->toPlainText());
    return TNativeControl::GetText();
}

void TCustomMemo::SetText(const std::wstring& text)
{
    if (text == GetText())
        return;
    setting_text_ = true;
    if (QPlainTextEdit* m = memo())
        m->setPlainText(ToQtLines(text));
    else
        Change();
    setting_text_ = false;
    SetModified(false);
    std::wstring stored = TNativeControl::GetText();
    TNativeControl::SetText(text);
    if (stored == text)
        Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomMemo::SetLines(TStrings* value)
{
    if (value)
        lines_->Assign(value);
}

void TCustomMemo::SetWordWrap(bool value)
{
    word_wrap_ = value;
    SyncNative();
}

void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    scroll_bars_ = value;
    SyncNative();
}

void TCustomMemo::KeyPress(wchar_t& key)
{
    TCustomEdit::KeyPress(key);
    if (key == L'\r' && !want_returns_)
        key = 0;
    if (key == L'\t' && !want_tabs_)
        key = 0;
}

void TCustomMemo::DefaultHandler(TMessage& message)
{
    if (message.Msg == WM_CHAR) {
        QPlainTextEdit* m = memo();
        auto ch = static_cast<wchar_t>(message.WParam);
        // Enter (and Ctrl+Enter's line feed) breaks the line, Tab types a tab.
        if (m && (ch == L'\r' || ch == L'\n' || ch == L'\t')) {
            if (!m->isReadOnly())
                m->textCursor().insertText(ch == L'\t' ? QStringLiteral("\t") : QStringLiteral("\n"));
            return;
        }
    }
    TCustomEdit::DefaultHandler(message);
}

void TCustomMemo::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE:
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        if (want_returns_)
            m.Result |= DLGC_WANTALLKEYS;
        if (want_tabs_)
            m.Result |= DLGC_WANTTAB;
        return;
    case EM_GETLINECOUNT:
        m.Result = memo() ? memo()->document()->blockCount() : std::max(1, lines_->Count());
        return;
    default: break;
    }
    TCustomEdit::WndProc(m);
}

TRect TCustomMemo::EditRect()
{
    if (has_format_rect_)
        return format_rect_;
    return TCustomEdit::EditRect();
}

void TCustomMemo::SetEditRectMargins(const TRect& rect)
{
    format_rect_ = rect;
    has_format_rect_ = true;
    QPlainTextEdit* m = memo();
    if (!m)
        return;
    TRect c = ClientRect();
    QTextFrame* root = m->document()->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    f.setLeftMargin(std::max(0, rect.Left - c.Left));
    f.setTopMargin(std::max(0, rect.Top - c.Top));
    f.setRightMargin(std::max(0, c.Right - rect.Right));
    f.setBottomMargin(0);
    QSignalBlocker block(m);
    root->setFrameFormat(f);
}

// Combo box ----------------------------------------------------------------------------

// The Qt combo box of a TCustomComboBox: reports the list opening and
// closing, and draws an owner-drawn current item in its edit field.
class NativeCombo : public QComboBox {
public:
    explicit NativeCombo(TCustomComboBox* owner) : owner_(owner) {}
    void showPopup() override
    {
        owner_->DropDown();
        if (owner_->dropped_width_ > 0)
            view()->setMinimumWidth(owner_->dropped_width_);
        owner_->dropped_ = true;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (owner_->dropped_) {
            owner_->dropped_ = false;
            owner_->CloseUp();
        }
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (owner_->style_ != csOwnerDrawFixed && owner_->style_ != csOwnerDrawVariable) {
            QComboBox::paintEvent(e);
            return;
        }
        QPainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, this);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        int index = owner_->item_index_;
        TOwnerDrawState state = odComboBoxEdit | (hasFocus() ? (odSelected | odFocused) : 0u);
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
    OwnerDrawDelegate(QObject* parent, TCanvas* canvas, Draw draw, Measure measure)
        : QStyledItemDelegate(parent), canvas_(canvas), draw_(std::move(draw)), measure_(std::move(measure))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TOwnerDrawState state = 0;
        if (option.state & QStyle::State_Selected)
            state |= odSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= odFocused;
        if (!(option.state & QStyle::State_Enabled))
            state |= odDisabled;
        int row = index.row();
        PaintOwnerDrawn(painter, option.rect, canvas_, [&](const TRect& r) { draw_(row, r, state); });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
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
    static_cast<TStringList*>(items_.get())->OnChange = [this](TObject*) { items_changed(); };
}

TCustomComboBox::~TCustomComboBox()
{
    static_cast<TStringList*>(items_.get())->OnChange = nullptr;
}

QComboBox* TCustomComboBox::combo() const { return bridge() ? qobject_cast<QComboBox*>(bridge()->native()) : nullptr; }

QWidget* TCustomComboBox::CreateNative()
{
    auto* combo = new NativeCombo(this);
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this](int index) {
        item_index_ = index;
        text_ = items_->Get(index);
        Click();
        Select();
    });
    return combo;
}

void TCustomComboBox::SyncNative()
{
    QComboBox* c = combo();
    if (!c)
        return;
    syncing_ = true;
    QSignalBlocker block(c);
    bool editable = style_ == csDropDown || style_ == csSimple;
    c->setEditable(editable);
    if (editable && c->lineEdit() && c->lineEdit() != watched_edit_) {
        watched_edit_ = c->lineEdit();
        c->lineEdit()->setFrame(false);
        bridge()->watch(c->lineEdit());
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this](const QString& t) {
            text_ = t.toStdWString();
            Change();
        });
    }
    c->clear();
    for (int i = 0; i < items_->Count(); ++i)
        c->addItem(Q(items_->Get(i)));
    c->setMaxVisibleItems(std::max(1, drop_down_count_));
    c->setCurrentIndex(item_index_);
    if (editable)
        c->setEditText(Q(text_));
    bool owner_draw = style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable;
    if (owner_draw)
        c->setItemDelegate(new OwnerDrawDelegate(
            c, canvas_.get(), [this](int i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); },
            [this](int i) {
                int h = item_height_;
                if (style_ == csOwnerDrawVariable)
                    MeasureItem(i, h);
                return h;
            }));
    syncing_ = false;
}

void TCustomComboBox::items_changed()
{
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
    if (value < -1 || value >= items_->Count())
        value = -1;
    item_index_ = value;
    text_ = value >= 0 ? items_->Get(value) : std::wstring();
    if (QComboBox* c = combo()) {
        QSignalBlocker block(c);
        c->setCurrentIndex(value);
        if (c->isEditable())
            c->setEditText(Q(text_));
        c->update();
    }
}

std::wstring TCustomComboBox::GetText() const
{
    if (style_ == csDropDown || style_ == csSimple) {
        if (QComboBox* c = combo())
            return c->currentText().toStdWString();
        return text_;
    }
    return item_index_ >= 0 ? items_->Get(item_index_) : std::wstring();
}

void TCustomComboBox::SetText(const std::wstring& text)
{
    if (style_ == csDropDown || style_ == csSimple) {
        text_ = text;
        if (QComboBox* c = combo()) {
            QSignalBlocker block(c);
            c->setEditText(Q(text));
        }
        int found = -1;
        for (int i = 0; i < items_->Count(); ++i)
            if (items_->Get(i) == text) {
                found = i;
                break;
            }
        item_index_ = found;
    } else {
        SetItemIndex(items_->IndexOf(text));
    }
    TNativeControl::SetText(text);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    style_ = value;
    SyncNative();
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

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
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
    TCanvas* canvas = Canvas();
    canvas->SetFont(*Font());
    if (State & odSelected) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else {
        canvas->Brush()->SetColor(Color());
    }
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas->FillRect(Rect);
    if (Index >= 0 && Index < items_->Count())
        canvas->TextOut(Rect.Left + 2, Rect.Top, items_->Get(Index));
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
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
        return;
    case CB_GETCURSEL: m.Result = item_index_; return;
    case CB_SETCURSEL:
        SetItemIndex(static_cast<int>(static_cast<std::intptr_t>(m.WParam)));
        m.Result = item_index_;
        return;
    case CB_SHOWDROPDOWN:
        SetDroppedDown(m.WParam != 0);
        m.Result = 1;
        return;
    case CB_GETDROPPEDSTATE: m.Result = dropped_ ? 1 : 0; return;
    case CB_SETITEMHEIGHT: {
        int h = static_cast<int>(m.LParam);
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
        m.Result = static_cast<std::intptr_t>(m.WParam) == -1 ? (edit_height_ ? edit_height_ : Height() - 6) : item_height_;
        return;
    case CB_SETDROPPEDWIDTH:
        dropped_width_ = static_cast<int>(m.WParam);
        m.Result = dropped_width_;
        return;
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
        if (role == Qt::DisplayRole)
            return Q(owner_->item_text(index.row()));
        if (role == Qt::SizeHintRole)
            return QSize(-1, owner_->item_height_);
        return {};
    }
    void reset()
    {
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
    static_cast<TStringList*>(items_.get())->OnChange = nullptr;
}

QListView* TCustomListBox::view() const { return bridge() ? qobject_cast<QListView*>(bridge()->native()) : nullptr; }

QWidget* TCustomListBox::CreateNative()
{
    auto* list = new QListView();
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(style_ != lbOwnerDrawVariable);
    model_ = new ListItemModel(this);
    model_->setParent(list);
    list->setModel(model_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current row: a list that takes the focus selects nothing.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [this, list] {
        if (syncing_)
            return;
        QModelIndexList rows = list->selectionModel()->selectedRows();
        int index = rows.isEmpty() ? -1 : rows.first().row();
        if (index == item_index_)
            return;
        item_index_ = index;
        Click();
    });
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [this] { DblClick(); });
    return list;
}

void TCustomListBox::SyncNative()
{
    QListView* v = view();
    if (!v)
        return;
    syncing_ = true;
    model_->reset();
    bool owner_draw = style_ != lbStandard && style_ != lbVirtual;
    if (owner_draw && !dynamic_cast<OwnerDrawDelegate*>(v->itemDelegate()))
        v->setItemDelegate(new OwnerDrawDelegate(
            v, canvas_.get(), [this](int i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); },
            [this](int i) {
                int h = item_height_;
                if (style_ == lbOwnerDrawVariable)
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

int TCustomListBox::Count() const { return IsVirtual() ? count_ : items_->Count(); }

void TCustomListBox::SetCount(int value)
{
    if (IsVirtual())
        Perform(LB_SETCOUNT, static_cast<WPARAM>(std::max(value, 0)), 0);
}

void TCustomListBox::SetItemIndex(int value)
{
    if (value < -1 || value >= Count())
        value = -1;
    item_index_ = value;
    if (QListView* v = view()) {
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
        QModelIndex i = v->indexAt(QPoint(1, 1));
        return i.isValid() ? i.row() : 0;
    }
    return top_index_;
}

void TCustomListBox::SetTopIndex(int value)
{
    top_index_ = std::max(0, value);
    if (QListView* v = view(); v && top_index_ < Count())
        v->scrollTo(model_->index(top_index_, 0), QAbstractItemView::PositionAtTop);
}

void TCustomListBox::SetStyle(TListBoxStyle value)
{
    style_ = value;
    if (view()) {
        RecreateWnd();
        return;
    }
}

void TCustomListBox::SetItemHeight(int value)
{
    item_height_ = std::max(1, value);
    SyncNative();
}

TRect TCustomListBox::ItemRect(int index) const
{
    if (QListView* v = view(); v && index >= 0 && index < Count()) {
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
    QPoint p = v->viewport()->mapFrom(v->parentWidget(), QPoint(pos.x + ca.left, pos.y + ca.top));
    QModelIndex i = v->indexAt(p);
    if (i.isValid())
        return i.row();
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
    LRESULT length = Perform(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got = Perform(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0)
        return {};
    buffer.resize(static_cast<std::size_t>(std::min<LRESULT>(got, length)));
    return buffer;
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* canvas = Canvas();
    canvas->SetFont(*Font());
    if (State & odSelected) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else {
        canvas->Brush()->SetColor(Color());
    }
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas->FillRect(Rect);
    canvas->TextOut(Rect.Left + 2, Rect.Top, item_text(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomListBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        int index = static_cast<int>(m.WParam);
        std::wstring text;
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
        if (item_index_ >= count_)
            item_index_ = -1;
        SyncNative();
        m.Result = 0;
        return;
    case LB_RESETCONTENT:
        if (!IsVirtual()) {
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

// Buttons --------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TNativeControl(owner)
{
    // Clicks come from the native button, as BN_CLICKED.
    SetControlStyle((ControlStyle() & ~csClickEvents) | csSetCaption);
    SetTabStop(true);
}

QAbstractButton* TButtonControl::button() const
{
    return bridge() ? qobject_cast<QAbstractButton*>(bridge()->native()) : nullptr;
}

QWidget* TButtonControl::CreateNative()
{
    QAbstractButton* b = CreateButton();
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { NativeClicked(); });
    return b;
}

void TButtonControl::SetText(const std::wstring& text)
{
    TNativeControl::SetText(text);
    SyncNative();
}

void TButtonControl::SyncNative()
{
    if (QAbstractButton* b = button())
        b->setText(Q(Caption()));
}

void TButtonControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_BUTTON; return;
    case BM_CLICK:
        if (QAbstractButton* b = button())
            b->click();
        return;
    default: break;
    }
    TNativeControl::WndProc(m);
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(Left(), Top(), 75, 25); }

QAbstractButton* TButton::CreateButton()
{
    auto* b = new QPushButton();
    b->setAutoDefault(false);
    return b;
}

void TButton::SyncNative()
{
    TButtonControl::SyncNative();
    if (auto* b = qobject_cast<QPushButton*>(button()))
        b->setDefault(default_);
}

void TButton::SetDefault(bool value)
{
    default_ = value;
    SyncNative();
}

void TButton::Click()
{
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modal_result_);
    TButtonControl::Click();
}

namespace {

// The control whose window (or a native widget inside it) has the focus.
TWinControl* FocusedControl()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (TWinControl* c = FindControl(w))
            return c;
    return nullptr;
}

} // namespace

void TButton::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case CM_DIALOGKEY: {
        TWinControl* focused = FocusedControl();
        // Enter goes to the focused button, else to the default one.
        bool active = focused == this || (default_ && !dynamic_cast<TButton*>(focused));
        bool plain = KeyDataToShiftState(m.LParam).Empty();
        if (plain && ((m.WParam == VK_RETURN && active) || (m.WParam == VK_ESCAPE && cancel_)) && CanFocus()) {
            Click();
            m.Result = 1;
            return;
        }
        break;
    }
    case BCM_SETSHIELD:
        shield_ = m.LParam != 0;
        m.Result = 1;
        return;
    default: break;
    }
    TButtonControl::WndProc(m);
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(Left(), Top(), 97, 17); }

QAbstractButton* TCustomCheckBox::CreateButton() { return new QCheckBox(); }

void TCustomCheckBox::SyncNative()
{
    TButtonControl::SyncNative();
    if (auto* b = qobject_cast<QCheckBox*>(button())) {
        QSignalBlocker block(b);
        b->setTristate(allow_grayed_);
        b->setCheckState(state_ == cbChecked ? Qt::Checked : state_ == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        b->setLayoutDirection(alignment_ == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

void TCustomCheckBox::SetState(TCheckBoxState value)
{
    if (value == state_)
        return;
    state_ = value;
    SyncNative();
    Click();
}

void TCustomCheckBox::NativeClicked()
{
    // Unchecked, checked, then grayed when allowed, as the Win32 box toggles.
    switch (state_) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(allow_grayed_ ? cbGrayed : cbUnchecked); break;
    default: SetState(cbUnchecked); break;
    }
    SyncNative();
}

void TCustomCheckBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case BM_GETCHECK: m.Result = state_; return;
    case BM_SETCHECK:
        state_ = static_cast<TCheckBoxState>(std::min<WPARAM>(m.WParam, 2));
        SyncNative();
        return;
    default: break;
    }
    TButtonControl::WndProc(m);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(Left(), Top(), 113, 17); }

QAbstractButton* TRadioButton::CreateButton()
{
    auto* b = new QRadioButton();
    // Each radio button lives in its own window; the group is the parent control.
    b->setAutoExclusive(false);
    return b;
}

void TRadioButton::SyncNative()
{
    TButtonControl::SyncNative();
    if (QAbstractButton* b = button()) {
        QSignalBlocker block(b);
        b->setChecked(checked_);
    }
}

void TRadioButton::SetChecked(bool value)
{
    if (value == checked_)
        return;
    checked_ = value;
    SyncNative();
    if (!value)
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    Click();
}

void TRadioButton::NativeClicked()
{
    if (checked_)
        SyncNative(); // a click on the checked button keeps it checked
    else
        SetChecked(true);
}

// Label --------------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
    SetBounds(Left(), Top(), 65, 17);
    TGraphicControl::SetAutoSize(true);
}

UINT TCustomLabel::TextFlags() const
{
    UINT flags = DT_EXPANDTABS;
    if (word_wrap_)
        flags |= DT_WORDBREAK;
    if (alignment_ == taRightJustify)
        flags |= DT_RIGHT;
    else if (alignment_ == taCenter)
        flags |= DT_CENTER;
    if (!show_accel_char_)
        flags |= DT_NOPREFIX;
    return flags;
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    if (!transparent_) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(*Font());
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    std::wstring text = Caption();
    RECT rr = r;
    if (layout_ != tlTop) {
        RECT calc = rr;
        DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &calc, TextFlags() | DT_CALCRECT);
        int h = calc.bottom - calc.top;
        int offset = layout_ == tlBottom ? r.Height() - h : (r.Height() - h) / 2;
        rr.top += offset;
    }
    DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &rr, TextFlags());
}

void TCustomLabel::AdjustSize()
{
    if (!AutoSize())
        return;
    TBitmap measure(1, 1);
    TCanvas* canvas = measure.Canvas();
    canvas->SetFont(*Font());
    std::wstring text = Caption().empty() ? L" " : Caption();
    RECT r{0, 0, word_wrap_ ? Width() : 0, 0};
    DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r, TextFlags() | DT_CALCRECT);
    int width = word_wrap_ ? Width() : r.right - r.left;
    int left = Left();
    if (!word_wrap_ && alignment_ == taRightJustify)
        left += Width() - width;
    else if (!word_wrap_ && alignment_ == taCenter)
        left += (Width() - width) / 2;
    SetBounds(left, Top(), width, r.bottom - r.top);
}

void TCustomLabel::SetText(const std::wstring& text)
{
    TGraphicControl::SetText(text);
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value)
{
    TGraphicControl::SetAutoSize(value);
    AdjustSize();
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    alignment_ = value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    layout_ = value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value)
{
    word_wrap_ = value;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value)
{
    transparent_ = value;
    SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    show_accel_char_ = value;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::WndProc(TMessage& m)
{
    TGraphicControl::WndProc(m);
    if (m.Msg == CM_FONTCHANGED || m.Msg == CM_PARENTFONTCHANGED)
        AdjustSize();
}

// Group box ------------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption | csOpaque);
    SetBounds(Left(), Top(), 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    Canvas()->SetFont(*Font());
    rect.Top += Canvas()->TextHeight(L"0");
    rect.Inflate(-2, -2);
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->SetFont(*Font());
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    int h = canvas->TextHeight(L"0");
    RECT frame{r.Left, r.Top + h / 2, r.Right, r.Bottom};
    DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    std::wstring text = Caption();
    if (!text.empty()) {
        int w = canvas->TextWidth(text);
        RECT tr{8, 0, 8 + w + 4, h};
        canvas->FillRect(TRect(tr));
        tr.left += 2;
        if (!Enabled())
            canvas->Font()->SetColor(clGrayText);
        canvas->Brush()->SetStyle(bsClear);
        DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_LEFT);
    }
}

void TCustomGroupBox::WndProc(TMessage& m)
{
    TCustomControl::WndProc(m);
    if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED)
        Realign();
}
