// Forms, the application object and the screen. A form without parent is a
// top-level window (owned by its ParentWindow when one is set); ShowModal
// runs a nested event loop until ModalResult is set.
#pragma once

#include "platform/vcl/controls.h"

#include <utility>
#include <vector>

class TCustomActionList;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrAll = 12;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = EnumSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A keyboard shortcut: virtual key plus the modifier bits below.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
TShortCut ShortCut(WORD key, TShiftState shift);
void ShortCutToKey(TShortCut shortcut, WORD& key, TShiftState& shift);
// The shortcut of a key message (virtual key in WParam) with the current modifiers.
TShortCut ShortCutFromMessage(const TMessage& message);
// "Ctrl+Shift+E", "Del", "Ins" and the like.
std::wstring ShortCutToText(TShortCut shortcut);
TShortCut TextToShortCut(const std::wstring& text);

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TShortCutEvent = std::function<void(TMessage& message, bool& handled)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    TWinControl* ActiveControl() const { return active_control_; }
    void SetActiveControl(TWinControl* control);
    // Gives the focus to the control, which must be able to take it.
    void FocusControl(TWinControl* control);
    bool Active() const { return active_; }

    TFormBorderStyle BorderStyle() const { return form_border_; }
    void SetBorderStyle(TBorderStyle style) override;
    TBorderIcons BorderIcons() const { return border_icons_; }
    void SetBorderIcons(TBorderIcons icons) { border_icons_ = icons; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TWindowState WindowState() const { return window_state_; }
    void SetWindowState(TWindowState state);
    TFormStyle FormStyle() const { return form_style_; }
    void SetFormStyle(TFormStyle style) { form_style_ = style; }
    bool KeyPreview() const { return key_preview_; }
    void SetKeyPreview(bool value) { key_preview_ = value; }
    TModalResult ModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult result);
    bool Modal() const { return modal_; }

    void Show();
    void Hide();
    void Close();
    // Shows the form modally and returns its ModalResult;
    // EInvalidOperation for a form that is already visible.
    virtual TModalResult ShowModal();
    // Deletes the form once the current event has been handled.
    void Release();
    void BringToFront();
    // Tries every action list and the OnShortCut handler with the key
    // message; true when one took it.
    virtual bool IsShortCut(TMessage& message);

    TRect ClientRect() override;
    TPoint ClientOrigin() override;
    TRect frame_widths() const override;
    // The frame (caption and borders) that lies outside the window widget.
    TRect outer_frame() const override;
    bool Showing() const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;

    void WndProc(TMessage& message) override;
    void KeyDown(WORD& key, TShiftState shift) override { TWinControl::KeyDown(key, shift); }
    void KeyPress(wchar_t& key) override { TWinControl::KeyPress(key); }
    void KeyUp(WORD& key, TShiftState shift) override { TWinControl::KeyUp(key, shift); }

    // From the window: a control got the focus / is removed / the window was
    // activated or closed by the user.
    void focused_control_changed(TWinControl* control);
    void control_removed(TWinControl* control);
    // The focus left the control for another window or for none: it stays
    // the form's focused control without an exit, as a Windows window keeps
    // its focused control while another one is active.
    void focus_left_window(TWinControl* control) { left_control_ = control; }
    // The control left so, once; the next control to get the focus takes it.
    TWinControl* take_left_control() { return std::exchange(left_control_, nullptr); }
    void window_activated(bool active);
    bool window_close_requested();
    void window_resized(int client_width, int client_height);
    void window_moved(int left, int top);

    virtual bool CloseQuery();
    bool normal_placement(UINT& show_command, RECT& normal) const override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();
    void bounds_changed(bool resized) override;

private:
    void place_on_show();
    void show_window(bool modal);

    TWinControl* active_control_ = nullptr;
    TWinControl* focused_control_ = nullptr;
    TWinControl* left_control_ = nullptr;
    TFormBorderStyle form_border_ = bsSizeable;
    TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDefaultPosOnly;
    TWindowState window_state_ = wsNormal;
    TFormStyle form_style_ = fsNormal;
    bool key_preview_ = false;
    TModalResult modal_result_ = mrNone;
    bool modal_ = false;
    bool active_ = false;
    bool shown_once_ = false;
    TRect normal_bounds_;
    void* modal_loop_ = nullptr;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

using TMessageEvent = std::function<void(MSG& message, bool& handled)>;
using TExceptionEvent = std::function<void(TObject* sender, Exception* error)>;

// The application object: message hook, exception handler, modal state.
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Handles the pending events and posted messages, then returns.
    void ProcessMessages();
    // Waits for one event and handles it.
    void HandleMessage();
    // A hidden window that stands for the application.
    HWND Handle();
    TCustomForm* MainForm() const { return main_form_; }
    void SetMainForm(TCustomForm* form) { main_form_ = form; }
    std::wstring Title() const { return title_; }
    void SetTitle(const std::wstring& title) { title_ = title; }
    bool Terminated() const { return terminated_; }
    void Terminate() { terminated_ = true; }
    int ModalLevel() const { return modal_level_; }
    bool ShowHint() const { return show_hint_; }
    void SetShowHint(bool value) { show_hint_ = value; }

    // What to do with an exception that escaped an event handler: the
    // OnException handler, or a message box with its text.
    void HandleException(TObject* sender);
    void ShowException(const std::exception& error);
    // The application-wide shortcut hook.
    bool IsShortCut(TMessage& message);

    TMessageEvent OnMessage;
    TExceptionEvent OnException;
    TShortCutEvent OnShortCut;
    TNotifyEvent OnIdle;

    void modal_started() { ++modal_level_; }
    void modal_ended() { --modal_level_; }

private:
    TCustomForm* main_form_ = nullptr;
    std::wstring title_;
    bool terminated_ = false;
    bool show_hint_ = true;
    int modal_level_ = 0;
    QWidget* handle_ = nullptr;
};

// The screen: desktop geometry, the active form and control, the cursor.
class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* owner);
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    int DesktopWidth() const { return DesktopRect().Width(); }
    int DesktopHeight() const { return DesktopRect().Height(); }
    int Width() const { return DesktopWidth(); }
    int Height() const { return DesktopHeight(); }
    int PixelsPerInch() const { return 96; }
    TWinControl* ActiveControl() const;
    TCustomForm* ActiveCustomForm() const;
    TForm* ActiveForm() const;
    TCursor Cursor() const { return cursor_; }
    // Sets a cursor for the whole application (crDefault gives it back).
    void SetCursor(TCursor cursor);
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const { return forms_.at(index); }

    void add_form(TCustomForm* form) { forms_.push_back(form); }
    void remove_form(TCustomForm* form);

private:
    TCursor cursor_ = crDefault;
    std::vector<TCustomForm*> forms_;
};

// The process-wide objects, made on first use.
struct ApplicationRef {
    TApplication* operator->() const;
    operator TApplication*() const;
};
struct ScreenRef {
    TScreen* operator->() const;
    operator TScreen*() const;
};
extern ApplicationRef Application;
extern ScreenRef Screen;
