// The native control base, buttons, label and group box.
#include "platform/vcl/stdctrls.h"

#include "platform/vcl/control_widget.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/native_bridge.h"
#include "platform/win/gdi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QString Q(const std::wstring& s) { return QString::fromStdWString(s); }

} // namespace

// Native controls ------------------------------------------------------------------

TNativeControl::TNativeControl(TComponent* owner) : TWinControl(owner) {}

TNativeControl::~TNativeControl() = default;

void TNativeControl::CreateWnd()
{
    // The window must exist before the native widget is put into it, and bridge_ must be set
    // before SyncNative, which reaches the widget through it. State set earlier on the control
    // gets to the widget here.
    TWinControl::CreateWnd();
    bridge_ = new NativeBridge(this, CreateNative());
    bridge_->apply_style(Color(), *Font());
    SyncNative();
    LayoutNative();
}

void TNativeControl::CreateWindowHandle(const TCreateParams& params)
{
    // Stored before the base call, so that code running while the window is created already finds
    // the style.
    window_style_ = params.Style;
    TWinControl::CreateWindowHandle(params);
}

void TNativeControl::DestroyWnd()
{
    // Cleared before the base destroys the window, so that messages arriving during the
    // destruction skip the native widget.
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
    // The base handles the message first, and the bridge then works from the colours, font and
    // size as they stand afterwards.
    TWinControl::WndProc(message);
    // The range covers moves and the presses, releases and double clicks of the left, right and
    // middle buttons. Wheel messages lie above it and are not forwarded.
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
    // The native widget gets the first chance at a message, and the base handler sees only what
    // the bridge leaves.
    if (bridge_ && bridge_->default_handler(message))
        return;
    TWinControl::DefaultHandler(message);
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
    // Null until CreateWnd has made the bridge and again after DestroyWnd, so callers must test
    // the result.
    return bridge() ? qobject_cast<QAbstractButton*>(bridge()->native()) : nullptr;
}

QWidget* TButtonControl::CreateNative()
{
    // The button is also the context of its own connection, so the connection ends when the native
    // widget is deleted.
    QAbstractButton* b = CreateButton();
    // The click runs from Qt's own mouse handling: an escaping exception is
    // shown here, as from any other handler.
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { run_guarded(this, [this] { NativeClicked(); }); });
    return b;
}

void TButtonControl::SetText(const std::wstring& text)
{
    // The base has to store the text first, because SyncNative reads it back through Caption.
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
        // click() emits clicked just as a user's click does, so the message takes the same route
        // through NativeClicked. Qt ignores the call on a disabled button.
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
    // An auto-default push button would claim Enter in a dialog by itself, whereas here WndProc
    // decides that in CM_DIALOGKEY.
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
    // The modal result is set before the base Click, so whatever that runs can still replace it.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modal_result_);
    TButtonControl::Click();
}

namespace {

// The control whose window (or a native widget inside it) has the focus.
TWinControl* FocusedControl()
{
    // Qt may give the focus to a widget nested inside a control's window, so the search climbs the
    // parents until one belongs to a control.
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
        // With the focus in an edit field the default button takes Enter, but with the focus on
        // another TButton only that one does. A check box is no TButton and leaves the default in
        // force, as does no focus at all.
        TWinControl* focused = FocusedControl();
        // Enter goes to the focused button, else to the default one.
        bool active = focused == this || (default_ && !dynamic_cast<TButton*>(focused));
        bool plain = KeyDataToShiftState(m.LParam).Empty();
        // Shift, Ctrl or Alt rules out both keys. Escape depends on cancel_ alone, wherever the
        // focus is. A key that is not taken goes on to the base with Result untouched.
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
        // state_ is the master and the box only mirrors it, so this update must not be signalled
        // as a change.
        QSignalBlocker block(b);
        b->setTristate(allow_grayed_);
        b->setCheckState(state_ == cbChecked ? Qt::Checked : state_ == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        // Left justification puts the text to the left of the box, which Qt does by laying the
        // widget out from right to left.
        b->setLayoutDirection(alignment_ == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

std::wstring TCustomCheckBox::face_state() const
{
    return state_ == cbChecked ? L"checked" : state_ == cbGrayed ? L"grayed" : L"unchecked";
}

void TCustomCheckBox::SetState(TCheckBoxState value)
{
    // A real change runs Click even when it comes from code, so setting the present state again
    // must stop here.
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
    // Qt has already advanced its own box before this runs, and its three-state order is
    // unchecked, partly checked, checked. Writing state_ back makes the box show the order used
    // here, and whatever a click handler may have set.
    SyncNative();
}

void TCustomCheckBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    // The state's ordinal is the answer, so the enumeration must keep the order of the Win32 check
    // values 0, 1 and 2.
    case BM_GETCHECK: m.Result = state_; return;
    case BM_SETCHECK:
        // Larger values are cut to 2, so 5 counts as grayed. Writing state_ directly avoids the
        // Click that SetState would run.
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
    // This test also ends the recursion below, since siblings that are already clear return at
    // once.
    if (value == checked_)
        return;
    checked_ = value;
    SyncNative();
    // A button that is being cleared neither touches its siblings nor runs Click, so a change of
    // choice gives one Click, from the newly checked button.
    if (!value)
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    // Comes last so that click handlers find the siblings already cleared.
    Click();
}

void TRadioButton::NativeClicked()
{
    // With auto-exclusion off, Qt lets a click clear a checked button, so the native state has to
    // be restored from checked_.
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
    // Painting and measuring share these flags, so the computed size fits what is drawn. Without
    // DT_NOPREFIX an '&' underlines the next character and takes no room itself.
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
    // With a clear brush the text is drawn without a filled box behind it, which a transparent
    // label depends on.
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(*Font());
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    std::wstring text = Caption();
    RECT rr = r;
    // DrawText aligns vertically only for single lines, so the text block is measured and moved by
    // hand. In a client area 40 high, text 16 high starts at 12 when centred and at 24 at the
    // bottom. Text taller than the area gets a negative offset.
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
    // A one-pixel bitmap supplies a canvas for measuring, so the size can be computed without
    // painting or a window.
    TBitmap measure(1, 1);
    TCanvas* canvas = measure.Canvas();
    canvas->SetFont(*Font());
    // A space stands in for an empty caption so that the label keeps the height of one line.
    std::wstring text = Caption().empty() ? L" " : Caption();
    // With word wrap the width is fixed and only the height is computed. Otherwise DT_CALCRECT
    // widens the rectangle from 0 to fit the text.
    RECT r{0, 0, word_wrap_ ? Width() : 0, 0};
    DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r, TextFlags() | DT_CALCRECT);
    int width = word_wrap_ ? Width() : r.right - r.left;
    // The edge or centre the text is aligned to stays in place. A label at 100 that shrinks from
    // 65 to 45 moves to 120 when right-justified and to 110 when centred.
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
    // Alignment moves the text within the bounds but does not change its size, so a repaint is
    // enough.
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
    // Switching wrap on keeps the current width and fits the height, while switching it off fits
    // both.
    word_wrap_ = value;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value)
{
    transparent_ = value;
    // csOpaque promises that the control fills its whole rectangle, which Paint does only when not
    // transparent, so the two must change together.
    SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    // The setting decides whether an '&' takes up room, so the width must be measured again.
    show_accel_char_ = value;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::WndProc(TMessage& m)
{
    TGraphicControl::WndProc(m);
    // Runs after the base has handled the font message, since AdjustSize measures with the label's
    // current font.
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
    // The canvas needs the box's font before measuring, or the caption's height would come from
    // another font. With text 13 high, a rectangle of 0, 0, 185, 105 becomes 2, 15, 183, 103.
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
    // The height comes from a fixed digit, so the frame stays in place when the caption is empty.
    // For a height of 13 its top edge lies at 6, behind the middle of the caption.
    int h = canvas->TextHeight(L"0");
    RECT frame{r.Left, r.Top + h / 2, r.Right, r.Bottom};
    DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    std::wstring text = Caption();
    if (!text.empty()) {
        int w = canvas->TextWidth(text);
        // A caption 40 wide clears the frame line from 8 to 52 and is drawn from 10, which leaves
        // a gap of 2 on either side. The fill must come before the brush is set to clear.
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
    // AdjustClientRect depends on the font's text height, so the children must be laid out again
    // when the font changes.
    if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED)
        Realign();
}
