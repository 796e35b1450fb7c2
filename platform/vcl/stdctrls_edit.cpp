// Edit and memo on Qt's line edit and plain text edit.
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/control_widget.h"

#include "platform/vcl/native_bridge.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

QString Q(const std::wstring& s) { return QString::fromStdWString(s); }

// CR LF (and lone CR) line breaks of Win32 texts into the LF of Qt's text.
QString ToQtLines(const std::wstring& text)
{
    // The CR LF pair goes first; the other way round, each pair would become two line feeds.
    // "a\r\nb\rc" ends as "a\nb\nc".
    QString q = Q(text);
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    return q;
}

std::wstring FromQtLines(const QString& text)
{
    QString q = text;
    // A text cursor's selectedText() separates paragraphs with U+2029 instead of a line feed, so
    // both separators are folded into LF before LF is widened to CR LF. The input must hold no CR
    // LF of its own, or it would come out as CR CR LF.
    q.replace(QChar::ParagraphSeparator, '\n');
    q.replace(QChar::LineSeparator, '\n');
    q.replace("\n", "\r\n");
    return q.toStdWString();
}

// A plain text edit whose text area can be narrowed on every side, as the
// formatting rectangle of a Win32 multi-line edit narrows it.
class FormattedTextEdit : public QPlainTextEdit {
public:
    // setViewportMargins is protected in Qt's scroll area; this opens it to the memo.
    void set_text_margins(const QMargins& margins) { setViewportMargins(margins); }
};

Qt::Alignment QtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// Edit ------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TNativeControl(owner)
{
    SetBounds(Left(), Top(), 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    // The base version is called by name, which skips the LayoutNative call in this class's
    // override; no native widget exists yet.
    TWinControl::SetBorderStyle(bsSingle);
}

TCustomEdit::~TCustomEdit() = default;

// Null without a bridge, and also when the native widget is not a QLineEdit, as in a memo. The
// selection methods rely on that to pick their branch.
QLineEdit* TCustomEdit::line() const { return bridge() ? qobject_cast<QLineEdit*>(bridge()->native()) : nullptr; }

QWidget* TCustomEdit::CreateNative()
{
    auto* edit = new QLineEdit();
    edit->setFrame(false);
    // textChanged fires for changes by code as well as by the user, while textEdited leaves out
    // setText. Hence OnChange hangs on the first and modified_ on the second. With the widget as
    // context object, both connections end when it is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { run_guarded(this, [this] { native_text_changed(false); }); });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { modified_ = true; });
    return edit;
}

void TCustomEdit::SyncNative()
{
    QLineEdit* e = line();
    if (!e)
        return;
    {
        // Blocked so that filling the widget from the stored text does not reach Change and
        // OnChange.
        QSignalBlocker block(e);
        e->setText(Q(StoredText()));
    }
    // 0 means no limit here, whereas a QLineEdit by itself stops at 32767 characters.
    e->setMaxLength(max_length_ > 0 ? max_length_ : INT_MAX);
    e->setReadOnly(read_only_);
    // Any nonzero password character turns on Qt's masking; the character itself is not passed on.
    e->setEchoMode(password_char_ ? QLineEdit::Password : QLineEdit::Normal);
    e->setAlignment(QtAlignment(alignment_));
    apply_margins();
}

// A flat single border needs one free pixel on each side of the native widget, because WM_PAINT
// draws the border there in the control's own window.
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
    // NativeInset depends on the border style, so the widget has to be laid out again.
    LayoutNative();
}

std::wstring TCustomEdit::GetText() const
{
    if (QLineEdit* e = line())
        return e->text().toStdWString();
    return StoredText();
}

// The flag decides, not whether the saved text is empty: if the user erased everything before the
// window went away, the saved text is empty and must still win over the older text held by the
// base.
std::wstring TCustomEdit::StoredText() const { return has_saved_text_ ? saved_text_ : TNativeControl::GetText(); }

void TCustomEdit::DestroyWnd()
{
    if (bridge()) {
        // Typed text lives only in the widget, so it is copied out before the base tears the
        // window down. SyncNative puts it into the next widget through StoredText.
        saved_text_ = GetText();
        has_saved_text_ = true;
    }
    TNativeControl::DestroyWnd();
}

void TCustomEdit::SetText(const std::wstring& text)
{
    // Setting the text already shown does nothing at all: no OnChange, and modified_ keeps its
    // value.
    if (text == GetText())
        return;
    QLineEdit* e = line();
    setting_text_ = true;
    if (e)
        e->setText(Q(text)); // fires Change through the native notification
    setting_text_ = false;
    modified_ = false;
    // From here on the base's copy is the current one, so StoredText must stop returning the text
    // saved from an earlier window.
    has_saved_text_ = false;
    std::wstring stored = TNativeControl::GetText();
    TNativeControl::SetText(text);
    // Typing does not update the base's copy, so that copy can equal the new text although the
    // widget's did not: stored "a", typed on to "ab", then set to "a" by code. CM_TEXTCHANGED is
    // performed here for that case.
    if (stored == text)
        Perform(CM_TEXTCHANGED, 0, 0);
    // Without a window the change is told once the text is stored, so that
    // the handler reads the new text, as the VCL's edit does.
    if (!e)
        Change();
}

// Reached from the widget's change signal. The parent gets WM_COMMAND with EN_CHANGE in the high
// word first, provided both windows exist; the control's own OnChange follows in either case.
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
    // Qt's selectionStart() is -1 without a selection, so the caret position stands in for it.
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
        // characterCount() includes the closing paragraph separator, so the last valid position is
        // one less: "abc" counts 4 and allows 0 to 3, an empty document counts 1 and allows only
        // 0. Moving without KeepAnchor also drops the selection.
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
        // The first call sets anchor and caret at the start, the second moves only the caret. With
        // "abcde", start 3 and length 10, last is 5 and "de" is selected.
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

// Replaces the selection, or inserts at the caret when there is none. The change is reported
// through the widget's signal; without a widget nothing happens.
void TCustomEdit::SetSelText(const std::wstring& value)
{
    if (QLineEdit* e = line())
        e->insert(Q(value));
    else if (QPlainTextEdit* m = bridge() ? qobject_cast<QPlainTextEdit*>(bridge()->native()) : nullptr)
        m->textCursor().insertText(ToQtLines(value));
}

// EM_SETSEL reads an end of -1 as the end of the text. Going through Perform lets a window
// procedure override see the message.
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

// Inserting an empty text just deletes what is selected, and leaves the text alone if nothing is.
void TCustomEdit::ClearSelection() { SetSelText(L""); }

void TCustomEdit::SetMaxLength(int value)
{
    // A negative limit is stored as 0, which means none.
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
    // When a mouse press brings the focus, the click is left to place the caret, so the whole text
    // is not selected then.
    if (auto_select_ && !MultiLine() && !(ControlState() & csLButtonDown))
        SelectAll();
    TNativeControl::DoEnter();
}

void TCustomEdit::KeyPress(wchar_t& key)
{
    // The base runs first, so the case change applies to whatever character it leaves. A character
    // dropped to 0 stays 0. Texts set by code do not pass here and keep their case.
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

// Client area less margins and inset: a 100 by 20 client with left margin 3, right margin 2 and
// inset 1 gives (4, 1, 97, 19).
TRect TCustomEdit::EditRect()
{
    TRect r = ClientRect();
    r.Left += left_margin_ + NativeInset();
    r.Right -= right_margin_ + NativeInset();
    r.Top += NativeInset();
    r.Bottom -= NativeInset();
    return r;
}

// A single line keeps only the left and right distances; top and bottom of the rectangle are
// ignored. A side reaching beyond the client area counts as 0.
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
        // A start of -1 removes the selection and ignores the end.
        if (start < 0) {
            SetSelLength(0);
            return;
        }
        // With 5 characters, (2, -1) selects the last three, and (9, 12) becomes (5, 5), a bare
        // caret at the end.
        if (end < 0 || end > length)
            end = length;
        start = std::min(start, length);
        if (QLineEdit* e = line())
            e->setSelection(start, end - start);
        else {
            // The start must be set first, since SetSelLength measures from the current SelStart.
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
        // The result has only 16 bits for each position, so 70000 would show as 4464 there. The
        // two optional pointers receive the full values.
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
        // The low word is the left margin and the high word the right: 0x00020003 with both flags
        // means left 3, right 2. A side whose flag is missing, or whose value is 0xFFFF, keeps its
        // margin.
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
        // The base paints first so that the border lands on top. The border needs the device
        // context in WParam and is left out without one.
        TNativeControl::WndProc(m);
        if (BorderStyle() == bsSingle && !ctl3d_ && m.WParam) {
            // The one-pixel border of a flat edit.
            HBRUSH brush = CreateSolidBrush(ColorToRGB(clWindowFrame));
            RECT r = ClientRect();
            FrameRect(reinterpret_cast<HDC>(m.WParam), &r, brush);
            // The brush is made anew for each paint and would leak a GDI object each time if not
            // deleted.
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
    // The list holds no texts of its own and does not own the memo. Each read splits the memo's
    // whole text again, so a loop over many lines is costly; each change rewrites the whole text
    // through SetText, which fires OnChange and clears Modified.
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}
    int Count() const override { return static_cast<int>(lines().size()); }
    std::wstring Get(int index) const override
    {
        auto l = lines();
        // Error must not return, because the next statement uses the index unchecked.
        if (index < 0 || index >= static_cast<int>(l.size()))
            Error(L"List index out of bounds (%d)", index);
        return l[static_cast<std::size_t>(index)];
    }
    void Put(int index, const std::wstring& text) override
    {
        auto l = lines();
        if (index < 0 || index >= static_cast<int>(l.size()))
            Error(L"List index out of bounds (%d)", index);
        // A text that itself contains CR LF reads back as several lines.
        l[static_cast<std::size_t>(index)] = text;
        store(l);
    }
    void Insert(int index, const std::wstring& text) override
    {
        auto l = lines();
        // An index equal to the count is allowed and appends.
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
        // "a\r\n\r\nb\r\n" gives "a", an empty line and "b": the search after the final break
        // finds nothing and pos already equals the size, so no fourth line is added.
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
            // Breaks go between lines only, so the joined text does not gain one at its end.
            if (i)
                text += L"\r\n";
            text += l[i];
        }
        memo_->SetText(text);
    }
    TCustomMemo* memo_;
};

// The line list receives this before the memo is fully built; its constructor only keeps the
// pointer.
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
    auto* edit = new FormattedTextEdit();
    edit->setFrameShape(QFrame::NoFrame);
    edit->setTabChangesFocus(false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
        // A plain text edit has no counterpart to textEdited, so setting_text_ marks changes made
        // by SetText. Replacing the selection by code runs outside that mark and does count as a
        // modification.
        if (!setting_text_)
            SetModified(true);
        run_guarded(this, [this] { native_text_changed(!setting_text_); });
    });
    return edit;
}

void TCustomMemo::SyncNative()
{
    QPlainTextEdit* m = memo();
    if (!m)
        return;
    // The text area takes the mouse; the control hears of it first.
    bridge()->watch(m->viewport());
    {
        // Without the block, restoring the text would mark the memo modified and fire OnChange.
        QSignalBlocker block(m);
        m->setPlainText(ToQtLines(StoredText()));
    }
    m->setReadOnly(ReadOnly());
    m->setLineWrapMode(word_wrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    bool horz = scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth;
    bool vert = scroll_bars_ == ssVertical || scroll_bars_ == ssBoth;
    // Each bar is either always shown or always hidden; it never appears on demand.
    m->setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A new widget starts without viewport margins, so a formatting rectangle set earlier is
    // applied again.
    if (has_format_rect_)
        SetEditRectMargins(format_rect_);
}

std::wstring TCustomMemo::GetText() const
{
    if (QPlainTextEdit* m = memo())
        return FromQtLines(m->toPlainText());
    return StoredText();
}

void TCustomMemo::SetText(const std::wstring& text)
{
    // GetText returns CR LF breaks while a widget exists, so a text with bare line feeds does not
    // compare equal and is set again.
    if (text == GetText())
        return;
    QPlainTextEdit* m = memo();
    setting_text_ = true;
    if (m)
        m->setPlainText(ToQtLines(text));
    setting_text_ = false;
    SetModified(false);
    has_saved_text_ = false;
    std::wstring stored = TNativeControl::GetText();
    TNativeControl::SetText(text);
    if (stored == text)
        Perform(CM_TEXTCHANGED, 0, 0);
    if (!m)
        Change();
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
    // The base goes first, so a key handler still sees Enter and Tab before they are dropped. Only
    // CR is dropped for Enter: the line feed of Ctrl+Enter passes and breaks the line even when
    // want_returns_ is false.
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
            // Edits through a text cursor ignore the widget's read-only state, hence the test. The
            // message counts as handled even then, so the base handler does not get the character.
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
        // Wanting all keys keeps Enter from the form's default button; without DLGC_WANTTAB, Tab
        // is left to focus navigation.
        if (want_returns_)
            m.Result |= DLGC_WANTALLKEYS;
        if (want_tabs_)
            m.Result |= DLGC_WANTTAB;
        return;
    case EM_GETLINECOUNT:
        // Blocks are paragraphs, so rows made by word wrap do not add to the count. An empty memo
        // reports 1, with or without a widget.
        m.Result = memo() ? memo()->document()->blockCount() : std::max(1, lines_->Count());
        return;
    default: break;
    }
    TCustomEdit::WndProc(m);
}

TRect TCustomMemo::EditRect()
{
    // A rectangle once set is returned as it was given, including its bottom, and no longer
    // follows the client size.
    if (has_format_rect_)
        return format_rect_;
    return TCustomEdit::EditRect();
}

void TCustomMemo::SetEditRectMargins(const TRect& rect)
{
    // Stored before the widget is looked up, so a rectangle set without a window takes effect in
    // SyncNative.
    format_rect_ = rect;
    has_format_rect_ = true;
    QPlainTextEdit* m = memo();
    if (!m)
        return;
    // The native widget lies inside the window by the inset; the margins
    // are what the rectangle takes off the native widget's sides.
    TRect c = ClientRect();
    int inset = NativeInset();
    // With a 200 by 100 client, inset 1 and rectangle (5, 4, 190, 90), the margins are left 4, top
    // 3 and right 9. The bottom margin is always 0, and negative distances are cut to 0.
    QMargins margins(std::max(0, rect.Left - c.Left - inset), std::max(0, rect.Top - c.Top - inset),
                     std::max(0, c.Right - inset - rect.Right), 0);
    if (auto* formatted = dynamic_cast<FormattedTextEdit*>(m))
        formatted->set_text_margins(margins);
}

