// The standard controls on native Qt widgets: edit, memo, combo box, list
// box, check box, radio button, push button, label and group box. They keep
// the Win32 behaviour the callers rely on: a key handler may drop or change
// a typed character, Ctrl+Backspace arrives as character 127, setting a
// check box's Checked fires OnClick while setting a combo box's ItemIndex
// fires nothing, and the edit messages (EM_*) and list messages (LB_*, CB_*)
// work as on Windows.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/owner_draw_state.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NativeBridge;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QListView;
class QAbstractButton;

// Edit messages and notifications.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SETRECTNP = 0x00B4;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WORD EN_CHANGE = 0x0300;
// List box messages.
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_SETCOUNT = 0x01A7;
constexpr LRESULT LB_ERR = -1;
// Combo box messages.
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
// Combo box and list box styles.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NODATA = 0x2000;
// Button messages.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BCM_SETSHIELD = 0x160C;

// The native widget of a control that has its handle.
class TNativeControl : public TWinControl {
public:
    explicit TNativeControl(TComponent* owner);
    ~TNativeControl() override;
    void DefaultHandler(TMessage& message) override;

protected:
    // Makes the native widget; called once the window exists.
    virtual QWidget* CreateNative() = 0;
    // Sets the native widget from the control's state.
    virtual void SyncNative() {}
    // Lays the native widget out again.
    virtual void LayoutNative();
    virtual int NativeInset() const { return 0; }
    void CreateWnd() override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void DestroyWnd() override;
    void WndProc(TMessage& message) override;
    NativeBridge* bridge() const { return bridge_; }
    // The style bits the window was made with (CreateParams).
    DWORD WindowStyle() const { return window_style_; }

private:
    NativeBridge* bridge_ = nullptr;
    DWORD window_style_ = 0;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Text of one or more lines, edited in place.
class TCustomEdit : public TNativeControl {
public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    std::wstring GetText() const override;
    void SetText(const std::wstring& text) override;
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    std::wstring SelText() const;
    void SetSelText(const std::wstring& value);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(L""); }
    // The user changed the text since it was last set.
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    // Longest text the user may type; 0 for no limit.
    int MaxLength() const { return max_length_; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value);
    // Selects the whole text when the control is entered.
    bool AutoSelect() const { return auto_select_; }
    void SetAutoSelect(bool value) { auto_select_ = value; }
    wchar_t PasswordChar() const { return password_char_; }
    void SetPasswordChar(wchar_t value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TEditCharCase CharCase() const { return char_case_; }
    void SetCharCase(TEditCharCase value) { char_case_ = value; }
    bool HideSelection() const { return hide_selection_; }
    void SetHideSelection(bool value) { hide_selection_ = value; }
    // Three-dimensional border; without it a bsSingle edit leaves a one-pixel
    // edge of its window free for the owner's own border.
    bool Ctl3D() const { return ctl3d_; }
    void SetCtl3D(bool value);
    void SetBorderStyle(TBorderStyle style) override;
    TRect frame_widths() const override;

    TNotifyEvent OnChange;

protected:
    // The text changed (by the user or by code); fires OnChange.
    virtual void Change();
    void DoEnter() override;
    void KeyPress(wchar_t& key) override;
    void WndProc(TMessage& message) override;
    QWidget* CreateNative() override;
    void SyncNative() override;
    int NativeInset() const override;
    // The formatting rectangle in client coordinates.
    virtual TRect EditRect();
    virtual void SetEditRectMargins(const TRect& rect);
    virtual bool MultiLine() const { return false; }
    void native_text_changed(bool by_user);
    void DestroyWnd() override;
    // The text without a window: the last window's, else the stored one.
    std::wstring StoredText() const;
    bool setting_text_ = false;
    std::wstring saved_text_;
    bool has_saved_text_ = false;

private:
    void apply_margins();
    QLineEdit* line() const;
    bool modified_ = false;
    int max_length_ = 0;
    bool read_only_ = false;
    bool auto_select_ = true;
    wchar_t password_char_ = 0;
    TAlignment alignment_ = taLeftJustify;
    TEditCharCase char_case_ = ecNormal;
    bool hide_selection_ = true;
    bool ctl3d_ = true;
    int left_margin_ = 0;
    int right_margin_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit; its text joins the lines with CR LF.
class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    std::wstring GetText() const override;
    void SetText(const std::wstring& text) override;
    // The lines of the text, a live view.
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* value);
    // Enter inserts a line break (otherwise it goes to the form).
    bool WantReturns() const { return want_returns_; }
    void SetWantReturns(bool value) { want_returns_ = value; }
    // Tab inserts a tab (otherwise it moves the focus).
    bool WantTabs() const { return want_tabs_; }
    void SetWantTabs(bool value) { want_tabs_ = value; }
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return scroll_bars_; }
    void SetScrollBars(TScrollStyle value);
    void DefaultHandler(TMessage& message) override;

protected:
    void KeyPress(wchar_t& key) override;
    void WndProc(TMessage& message) override;
    QWidget* CreateNative() override;
    void SyncNative() override;
    TRect EditRect() override;
    void SetEditRectMargins(const TRect& rect) override;
    bool MultiLine() const override { return true; }

private:
    friend class TMemoStrings;
    QPlainTextEdit* memo() const;
    std::unique_ptr<TStrings> lines_;
    bool want_returns_ = true;
    bool want_tabs_ = false;
    bool word_wrap_ = true;
    TScrollStyle scroll_bars_ = ssNone;
    TRect format_rect_;
    bool has_format_rect_ = false;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A list of texts with a drop-down list.
class TCustomComboBox : public TNativeControl {
public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    // The items with their objects; changing them updates the list.
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value);
    // The chosen item, -1 for none; setting it fires no event.
    int ItemIndex() const;
    void SetItemIndex(int value);
    std::wstring GetText() const override;
    void SetText(const std::wstring& text) override;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    int ItemHeight() const { return item_height_; }
    void SetItemHeight(int value);
    int DropDownCount() const { return drop_down_count_; }
    void SetDropDownCount(int value);
    // Width of the drop-down list; 0 follows the control.
    int DroppedWidth() const { return dropped_width_; }
    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    bool AutoDropDown() const { return auto_drop_down_; }
    void SetAutoDropDown(bool value) { auto_drop_down_ = value; }
    TCanvas* Canvas() { return canvas_.get(); }
    void SelectAll();
    // The caret and selection of the edit part (0 without one).
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);

    // The user chose another item or edited the text.
    TNotifyEvent OnChange;
    // The user chose an item from the list.
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    // Draws one item of an owner-drawn style on Canvas.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void KeyDown(WORD& key, TShiftState shift) override;
    void WndProc(TMessage& message) override;
    void CreateParams(TCreateParams& params) override;
    QWidget* CreateNative() override;
    void SyncNative() override;
    // From the window's style bits once it exists, else from Style.
    bool Editable() const;
    bool OwnerDraw() const;
    bool OwnerDrawVariable() const;

private:
    friend class NativeCombo;
    QComboBox* combo() const;
    void items_changed();
    std::unique_ptr<TStrings> items_;
    std::unique_ptr<TCanvas> canvas_;
    QWidget* watched_edit_ = nullptr;
    int item_index_ = -1;
    std::wstring text_;
    TComboBoxStyle style_ = csDropDown;
    int item_height_ = 16;
    int edit_height_ = 0;
    int drop_down_count_ = 8;
    int dropped_width_ = 0;
    bool auto_drop_down_ = false;
    bool syncing_ = false;
    bool dropped_ = false;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, std::wstring& Data)>;

class ListItemModel;

// A list of texts; in a virtual style it holds only a count and asks for
// each text (LB_GETTEXT through the control's window procedure).
class TCustomListBox : public TNativeControl {
public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value);
    // The items: the list's own, or the virtual count.
    int Count() const;
    void SetCount(int value);
    int ItemIndex() const { return item_index_; }
    void SetItemIndex(int value);
    int TopIndex() const;
    void SetTopIndex(int value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle value);
    int ItemHeight() const { return item_height_; }
    void SetItemHeight(int value);
    TCanvas* Canvas() { return canvas_.get(); }
    TRect ItemRect(int index) const;
    // The item at a client point; -1 outside the items (or the nearest item when not exact).
    int ItemAtPos(const TPoint& pos, bool existing) const;
    void Clear();
    // Three-dimensional border; without it a bsSingle list has the window
    // system's one-pixel border.
    bool Ctl3D() const { return ctl3d_; }
    void SetCtl3D(bool value);
    TRect frame_widths() const override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TLBGetDataEvent OnData;

protected:
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void WndProc(TMessage& message) override;
    void CreateParams(TCreateParams& params) override;
    QWidget* CreateNative() override;
    void SyncNative() override;
    // From the window's style bits once it exists (LBS_NODATA, owner-draw bits), else from Style.
    bool IsVirtual() const;
    bool OwnerDraw() const;
    bool OwnerDrawVariable() const;

private:
    friend class ListItemModel;
    QListView* view() const;
    void items_changed();
    std::wstring item_text(int index);
    std::unique_ptr<TStrings> items_;
    std::unique_ptr<TCanvas> canvas_;
    ListItemModel* model_ = nullptr;
    int count_ = 0;
    int item_index_ = -1;
    int top_index_ = 0;
    TListBoxStyle style_ = lbStandard;
    int item_height_ = 16;
    bool syncing_ = false;
    bool ctl3d_ = true;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Base of the buttons with a native push, check or radio widget.
class TButtonControl : public TNativeControl {
public:
    explicit TButtonControl(TComponent* owner);
    void SetText(const std::wstring& text) override;
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool value) { word_wrap_ = value; }

protected:
    QAbstractButton* button() const;
    void SyncNative() override;
    // The native widget was clicked by the user (mouse or Space).
    virtual void NativeClicked() { Click(); }
    QWidget* CreateNative() override;
    virtual QAbstractButton* CreateButton() = 0;
    void WndProc(TMessage& message) override;

private:
    bool word_wrap_ = false;
};

// A push button; a click gives its parent form its ModalResult.
class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);
    // Enter clicks it (when no other button has the focus).
    bool Default() const { return default_; }
    void SetDefault(bool value);
    // Esc clicks it.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    int ModalResult() const { return modal_result_; }
    void SetModalResult(int value) { modal_result_ = value; }
    void Click() override;

protected:
    void WndProc(TMessage& message) override;
    QAbstractButton* CreateButton() override;
    void SyncNative() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    int modal_result_ = 0;
    bool shield_ = false;
};

class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* owner);
    // Setting it fires OnClick, as a click does.
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return allow_grayed_; }
    void SetAllowGrayed(bool value) { allow_grayed_ = value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { alignment_ = value; }
    std::wstring face_state() const override;

protected:
    void NativeClicked() override;
    QAbstractButton* CreateButton() override;
    void SyncNative() override;
    void WndProc(TMessage& message) override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allow_grayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

// A radio button: checking one clears the other radio buttons of its parent.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);
    // Setting it to true fires OnClick and clears the siblings.
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    std::wstring face_state() const override { return checked_ ? L"checked" : L"unchecked"; }

protected:
    void NativeClicked() override;
    QAbstractButton* CreateButton() override;
    void SyncNative() override;

private:
    bool checked_ = false;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };

// A text on its parent's surface.
class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* owner);
    void SetText(const std::wstring& text) override;
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return show_accel_char_; }
    void SetShowAccelChar(bool value);
    void SetAutoSize(bool value) override;
    TWinControl* FocusControl() const { return focus_control_; }
    void SetFocusControl(TWinControl* value) { focus_control_ = value; }

protected:
    void Paint() override;
    void AdjustSize() override;
    void WndProc(TMessage& message) override;
    UINT TextFlags() const;

private:
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool word_wrap_ = false;
    bool transparent_ = false;
    bool show_accel_char_ = true;
    TWinControl* focus_control_ = nullptr;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

// A frame with a caption around other controls.
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* owner);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& rect) override;
    void WndProc(TMessage& message) override;
};

class TGroupBox : public TCustomGroupBox {
public:
    explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};
