// Controls: the visual component tree. TControl holds bounds, visibility,
// colours, font and texts and turns messages into its input virtuals;
// TWinControl owns a window (a Qt widget behind HWND) and its children;
// TCustomControl and TGraphicControl paint on a canvas. Qt events reach the
// controls only as window messages through WndProc.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/messages.h"
#include "platform/win/keyboard.h"
#include "platform/win/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TWinControl;
class TPopupMenu;
class TCustomForm;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = EnumSet<TShiftStateItem>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = EnumSet<TAnchorKind>;
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TFormBorderStyle = TBorderStyle;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// Control style and state bits.
using TControlStyle = unsigned;
constexpr TControlStyle csAcceptsControls = 1u << 0;
constexpr TControlStyle csCaptureMouse = 1u << 1;
constexpr TControlStyle csDesignInteractive = 1u << 2;
constexpr TControlStyle csClickEvents = 1u << 3;
constexpr TControlStyle csFramed = 1u << 4;
constexpr TControlStyle csSetCaption = 1u << 5;
constexpr TControlStyle csOpaque = 1u << 6;
constexpr TControlStyle csDoubleClicks = 1u << 7;
constexpr TControlStyle csFixedWidth = 1u << 8;
constexpr TControlStyle csFixedHeight = 1u << 9;
constexpr TControlStyle csNoDesignVisible = 1u << 10;
constexpr TControlStyle csReplicatable = 1u << 11;
constexpr TControlStyle csNoStdEvents = 1u << 12;
constexpr TControlStyle csDisplayDragImage = 1u << 13;
constexpr TControlStyle csReflector = 1u << 14;
constexpr TControlStyle csActionClient = 1u << 15;
constexpr TControlStyle csMenuEvents = 1u << 16;
constexpr TControlStyle csNeedsBorderPaint = 1u << 17;
constexpr TControlStyle csParentBackground = 1u << 18;

using TControlState = unsigned;
constexpr TControlState csLButtonDown = 1u << 0;
constexpr TControlState csClicked = 1u << 1;
constexpr TControlState csPalette = 1u << 2;
constexpr TControlState csReadingState = 1u << 3;
constexpr TControlState csAlignmentNeeded = 1u << 4;
constexpr TControlState csFocusing = 1u << 5;
constexpr TControlState csCreating = 1u << 6;
constexpr TControlState csPaintCopy = 1u << 7;
constexpr TControlState csCustomPaint = 1u << 8;
constexpr TControlState csDestroyingHandle = 1u << 9;
constexpr TControlState csDocking = 1u << 10;

// Window style bits of CreateParams.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// What CreateWnd makes the window from.
struct TCreateParams {
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    UINT WindowClassStyle = 0;
};

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, wchar_t& key)>;
using TMouseWheelEvent =
    std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = std::function<void(TObject* sender, TPoint mousePos, bool& handled)>;
using TWndMethod = std::function<void(TMessage& message)>;

// The shift state of a key message's modifiers and of mouse key flags.
TShiftState KeyboardStateToShiftState();
TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyDataToShiftState(LPARAM keyData);

// Minimum and maximum size of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    int MinWidth() const { return min_w_; }
    int MinHeight() const { return min_h_; }
    int MaxWidth() const { return max_w_; }
    int MaxHeight() const { return max_h_; }
    void SetMinWidth(int v);
    void SetMinHeight(int v);
    void SetMaxWidth(int v);
    void SetMaxHeight(int v);
    // Applies the limits to a size.
    void apply(int& width, int& height) const;
    void Assign(TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    void changed();
    int min_w_ = 0, min_h_ = 0, max_w_ = 0, max_h_ = 0;
};

class TControl;

// The canvas of a control: a window DC while the control paints, a
// measuring DC otherwise.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control) : control_(control) {}
    ~TControlCanvas() override;
    TControl* Control() const { return control_; }
    // Frees a DC the canvas made for itself.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* control_;
    HDC own_dc_ = nullptr;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // Bounds, in the parent's client coordinates (screen coordinates for a
    // window without parent).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetClientSize(int w, int h);
    // The client origin in screen coordinates.
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(const TPoint& p);
    TPoint ScreenToClient(const TPoint& p);
    TPoint ClientToParent(const TPoint& p, TWinControl* parent = nullptr);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);
    TSizeConstraints* Constraints() { return &constraints_; }
    bool AutoSize() const { return auto_size_; }
    virtual void SetAutoSize(bool value);

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show();
    void Hide();
    // Visible here and in every parent, with the top window shown.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);
    // The state of its face that a driver of the windows reads: "down" or
    // "up" for a button that stays pressed, "checked", "unchecked" or
    // "grayed" for a check box or radio button; empty when it has none.
    virtual std::wstring face_state() const { return {}; }
    // A part that a person clicks by its caption (a tab), in client
    // coordinates, with its face state; false when no part has the caption.
    virtual bool caption_part(const std::wstring& /*caption*/, TRect& /*rect*/, std::wstring& /*state*/)
    {
        return false;
    }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    void BringToFront();
    void SendToBack();

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parent_color_; }
    void SetParentColor(bool value);
    TFont* Font() { return &font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }
    bool ParentFont() const { return parent_font_; }
    void SetParentFont(bool value);

    std::wstring Caption() const { return GetText(); }
    void SetCaption(const std::wstring& text) { SetText(text); }
    std::wstring Text() const { return GetText(); }
    virtual std::wstring GetText() const;
    virtual void SetText(const std::wstring& text);
    std::wstring Hint() const { return hint_; }
    void SetHint(const std::wstring& hint) { hint_ = hint; }
    bool ShowHint() const { return show_hint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parent_show_hint_; }
    void SetParentShowHint(bool value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return popup_menu_; }
    void SetPopupMenu(TPopupMenu* menu);
    TBiDiMode BiDiMode() const { return bidi_mode_; }
    void SetBiDiMode(TBiDiMode mode) { bidi_mode_ = mode; }
    // DrawText flags for right-to-left reading, when the control uses it.
    UINT DrawTextBiDiModeFlags(UINT flags) const;

    TControlStyle ControlStyle() const { return control_style_; }
    void SetControlStyle(TControlStyle style) { control_style_ = style; }
    TControlState ControlState() const { return control_state_; }
    void SetControlState(TControlState state) { control_state_ = state; }

    virtual void Invalidate();
    virtual void Repaint();
    virtual void Update();
    void Refresh() { Repaint(); }

    // Sends a message to the control at once through WindowProc.
    LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
    // The message entry; starts as WndProc and may be chained by others.
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& message);
    // What happens to a message no handler took: DefWindowProc's answer.
    virtual void DefaultHandler(TMessage& message);
    // The form the control lies on (the innermost one), or none.
    TCustomForm* parent_form() const;
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    void Loaded() override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;

    virtual void Click();
    virtual void DblClick();

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
    virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
    virtual void DoContextPopup(TPoint mousePos, bool& handled);
    virtual void Resize();
    virtual bool CanResize(int& newWidth, int& newHeight) { return true; }
    virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {}
    // Sets the size from the content when AutoSize is on.
    virtual void AdjustSize() {}
    virtual void Changed();
    // Bounds changed: realign the parent, move the window.
    virtual void bounds_changed(bool resized);
    void Notification(TComponent* component, TOperation operation) override;
    void update_anchor_rules();

    friend class TWinControl;
    friend class TControlCanvas;

private:
    void handle_mouse_down(TMessage& m, TMouseButton button, bool dbl);
    void handle_mouse_up(TMessage& m, TMouseButton button);
    void parent_font_changed();
    void parent_color_changed();

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TRect anchor_rules_;                 // distances kept by anchors
    TSize anchor_parent_size_;
    TSizeConstraints constraints_;
    bool auto_size_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    TWinControl* parent_ = nullptr;
    TColor color_ = clWindow;
    bool parent_color_ = true;
    TFont font_;
    bool parent_font_ = true;
    std::wstring text_;
    std::wstring hint_;
    bool show_hint_ = false;
    bool parent_show_hint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popup_menu_ = nullptr;
    TBiDiMode bidi_mode_ = bdLeftToRight;
    TControlStyle control_style_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    TControlState control_state_ = 0;
    bool setting_font_ = false;
};

class ControlWidget;

class TWinControl : public TControl, public win::WindowProcedure {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The window, made on first use.
    HWND Handle();
    bool HandleAllocated() const;
    void HandleNeeded() { Handle(); }
    void RecreateWnd();
    // The window this control's window belongs to when it has no parent
    // control: an owned top-level window, not a child.
    HWND ParentWindow() const { return parent_window_; }
    void SetParentWindow(HWND window);

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(TControl* control) const;
    // The child at a client point (visible, enabled unless allow_disabled).
    TControl* ControlAtPos(const TPoint& pos, bool allow_disabled, bool allow_win_controls = false);
    // Sends the message to every child.
    void Broadcast(TMessage& message);

    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool value);
    int TabOrder() const;
    void SetTabOrder(int order);
    // The windowed children in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list);
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool check_tab_stop, bool check_parent);
    void SelectNext(TWinControl* current, bool forward, bool check_tab_stop);

    virtual bool CanFocus();
    virtual void SetFocus();
    virtual bool Focused();
    int BorderWidth() const { return border_width_; }
    void SetBorderWidth(int width);
    TBorderStyle BorderStyle() const { return border_style_; }
    virtual void SetBorderStyle(TBorderStyle style);
    bool DoubleBuffered() const { return double_buffered_; }
    void SetDoubleBuffered(bool value) { double_buffered_ = value; }
    bool ParentBackground() const { return (ControlStyle() & csParentBackground) != 0; }
    void SetParentBackground(bool value);

    void DisableAlign() { ++align_disabled_; }
    void EnableAlign();
    void Realign();
    TRect ClientRect() override;
    TPoint ClientOrigin() override;
    bool Showing() const override;
    void SetEnabled(bool value) override;

    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    void ScrollBy(int dx, int dy);

    // Answers of the window behind the control (Qt side).
    LRESULT window_procedure(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT posted_message(UINT message, WPARAM wParam, LPARAM lParam) override;
    LONG_PTR window_long(int index) const override;
    RECT client_area() const override;
    // Frame widths of the window (non-client area), left, top, right, bottom.
    virtual TRect frame_widths() const;
    // The part of the frame that lies outside the widget (a top-level
    // window's caption and borders, drawn by the window system).
    virtual TRect outer_frame() const { return TRect(); }
    ControlWidget* widget() const { return widget_; }
    void handle_destroyed();
    // Moves the window to the control's bounds.
    void place_window();
    // Shrinks a window rectangle to the client area by the frame widths.
    void inner_frame(RECT& r) const;
    // Widget position of a child's client coordinates.
    TPoint client_offset() const;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    virtual void CreateHandle();
    virtual void DestroyHandle();
    virtual void CreateWindowHandle(const TCreateParams& params);
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void AdjustClientRect(TRect& rect) {}
    virtual void PaintWindow(HDC dc) {}
    void PaintHandler(HDC dc);
    void PaintControls(HDC dc, TControl* first);
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyPress(wchar_t& key);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    // The form's key preview and the control's own key virtuals; true when
    // the key was swallowed.
    bool DoKeyDown(TMessage& message);
    bool DoKeyPress(TMessage& message);
    bool DoKeyUp(TMessage& message);
    void bounds_changed(bool resized) override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void ShowControl(TControl* control) {}

    friend class TControl;
    friend class ControlWidget;
    friend class NativeBridge;
    friend class TCustomForm;

private:
    void align_children();
    void apply_anchors();
    void create_children_handles();
    void update_showing();
    void handle_key(void* event, bool down);
    // A key going down as the message loop sees it: shortcuts, dialog keys,
    // then WM_KEYDOWN and the characters the key types.
    void key_down(WORD vk, LPARAM data, const std::wstring& chars);
    bool is_menu_key(TMessage& message);
    bool dialog_key(TMessage& message);

    std::vector<TControl*> controls_;   // children in z order
    std::vector<TWinControl*> tab_list_;
    ControlWidget* widget_ = nullptr;
    HWND parent_window_ = nullptr;
    bool tab_stop_ = false;
    int border_width_ = 0;
    TBorderStyle border_style_ = bsNone;
    bool double_buffered_ = false;
    int align_disabled_ = 0;
    bool align_pending_ = false;
    bool creating_ = false;
    TControl* mouse_control_ = nullptr;  // graphic child under the mouse
    TControl* capture_control_ = nullptr; // graphic child holding the mouse
    int wheel_accumulator_ = 0;
    DWORD style_ = 0;
    DWORD ex_style_ = 0;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    TCanvas* Canvas() { return canvas_.get(); }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// A control without a window of its own, painted by its parent.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    TCanvas* Canvas() { return canvas_.get(); }
    void WndProc(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// The control of a window handle, or none.
TWinControl* FindControl(HWND window);
// The form a control lies on (the outermost one when top is true).
TCustomForm* GetParentForm(TControl* control, bool top = true);
