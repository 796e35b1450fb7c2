// What the library's single-line and multi-line edits share, over either
// platform edit: the six focus colours, the own one-pixel border, the edit
// button opened with F4, the shared insert/overwrite mode with overwrite
// typing, Esc back to the contents of entry, and the messages both treat
// alike (border painting, the flicker-free erase, the system's edit menu).
#pragma once

#include "platform/vcl/forms.h"
#include "qd/edit_behaviour.h"
#include "qd/edit_button.h"
#include "qd/grid_capability.h"
#include "qd/insert_mode.h"
#include "qd/size_form.h"

#include <functional>
#include <string>

// Exit notification that may keep the focus in the control.
using QD_exit_event = std::function<void(TObject* sender, bool& allow)>;

template <class Base>
class QD_library_edit : public Base, public QD_insert_mode_control {
public:
    explicit QD_library_edit(TComponent* owner) : Base(owner)
    {
        this->SetCtl3D(false);
        button_ = new QD_edit_button(this);
        button_->SetWidth(18);
        button_->SetVisible(false);
    }
    ~QD_library_edit() override
    {
        delete button_;
        button_ = nullptr;
    }

    // Replaces the platform's exit event: clearing allow keeps the focus.
    QD_exit_event OnExit;

    QD_edit_button* Button() const { return button_; }
    bool InsertMode() const { return insert_mode_; }
    void set_insert_mode(bool insert) override { insert_mode_ = insert; }
    // Esc was pressed since the control was entered.
    bool Aborted() const { return aborted_; }
    // Right-click shows the window system's own edit menu.
    bool DefaultPopup() const { return default_popup_; }
    void SetDefaultPopup(bool value) { default_popup_ = value; }
    TColor color(int index) const { return colors_.value[index]; }
    void set_color(int index, TColor value)
    {
        if (index < 0 || index >= QD_EDIT_COLOR_COUNT)
            return;
        colors_.value[index] = value;
        this->Update();
    }
    bool get_show_button() const { return button_->Visible(); }
    void set_show_button(bool show)
    {
        button_->SetVisible(show);
        SetEditRect();
    }
    void draw_border(HDC dc, RECT& rect) { qd_draw_edit_border(dc, rect, border_color()); }
    // Serves the control as the in-cell editor of an editors grid.
    QD_grid_capability& gridCapability() { return grid_capability_; }
    // Places the button and the formatting rectangle.
    virtual void SetEditRect() = 0;

protected:
    virtual void save_contents() {}
    virtual void return_contents() {}
    virtual void erase_background(TMessage& message) = 0;

    bool own_border() const { return !this->Ctl3D() && this->BorderStyle() == bsSingle; }
    TColor border_color() { return colors_.value[this->Focused() ? QD_COLOR_ACTV_BORDER : QD_COLOR_NORM_BORDER]; }

    // The colours of the focus state, then the platform's update and a frame repaint.
    void update_colors(bool follow_parent)
    {
        qd_apply_edit_colors(this, colors_, this->Focused(), follow_parent);
        Base::Update();
        if (this->HandleAllocated())
            this->Perform(WM_NCPAINT, 0, 0);
    }

    // The start of every key-down: Insert offered to the application (true
    // when it took the key), then Ctrl+A selects all.
    bool key_down_start(WORD& key, TShiftState shift)
    {
        if (qd_insert_key_hook(insert_mode_, key, shift))
            return true;
        if (key == 'A' && shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt))
            this->Perform(EM_SETSEL, 0, -1);
        return false;
    }
    void escape()
    {
        return_contents();
        this->SelectAll();
        aborted_ = true;
    }
    void click_button_on_f4(WORD& key)
    {
        if (key == VK_F4 && button_->Visible() && button_->OnClick) {
            key = 0; // taken: the window behind the edit never sees it
            button_->OnClick(button_);
        }
    }
    // In overwrite mode the typed character replaces the one at the caret.
    void overwrite_typing(wchar_t& key)
    {
        if (!insert_mode_)
            qd_overwrite_typing(this, overwrite_, key);
    }
    // An entry: colours, Aborted cleared, the text selected, the contents
    // saved on the first entry after an accepted exit.
    void entered(const std::function<void()>& platform_enter, const std::function<void()>& before_select = {})
    {
        this->Update();
        aborted_ = false;
        if (before_select)
            before_select();
        if (this->AutoSelect())
            this->SelectAll();
        platform_enter();
        if (save_on_enter_)
            save_contents();
        save_on_enter_ = false;
    }

    void WndProc(TMessage& m) override
    {
        switch (m.Msg) {
        case WM_ERASEBKGND:
            erase_background(m);
            if (sizing_active)
                return;
            break;
        case WM_PAINT:
            Base::WndProc(m);
            if (own_border())
                qd_repaint_edit_border(this, m.WParam, border_color());
            return;
        case WM_CONTEXTMENU:
            if (default_popup_) {
                this->DefaultHandler(m);
                return;
            }
            break;
        default: break;
        }
        Base::WndProc(m);
        if (m.Msg == WM_SIZE || m.Msg == WM_SETFOCUS)
            SetEditRect();
    }
    void CreateWnd() override
    {
        Base::CreateWnd();
        SetEditRect();
    }

    bool save_on_enter_ = true;
    bool aborted_ = false;
    QD_edit_colors colors_;
    QD_grid_capability grid_capability_{this};

private:
    std::wstring overwrite_;
    QD_edit_button* button_ = nullptr;
    bool insert_mode_ = true;
    bool default_popup_ = false;
};
