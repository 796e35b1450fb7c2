// The library's single-line edits. QD_standard_edit adds to the platform
// edit the colours that follow the focus, an own one-pixel border, a filter
// of accepted characters, the application-wide overwrite mode, Enter to the
// next control, Esc back to the contents of entry, an exit the owner may
// refuse and an optional button opened with F4. QD_line_edit, the variant
// placed on forms, remembers the text of entry and reports on exit whether
// it changed.
#pragma once

#include "platform/vcl/stdctrls.h"
#include "qd/edit_behaviour.h"
#include "qd/edit_button.h"

#include <functional>
#include <string>

// Exit notification that may keep the focus in the control.
using QD_exit_event = std::function<void(TObject* sender, bool& allow)>;

class QD_standard_edit : public TCustomEdit {
public:
    explicit QD_standard_edit(TComponent* owner);
    ~QD_standard_edit() override;

    // Replaces the platform's exit event: clearing allow keeps the focus.
    QD_exit_event OnExit;

    QD_edit_button* Button() const { return button_; }
    const std::wstring& CharRange() const { return char_range_; }
    void SetCharRange(const std::wstring& range) { char_range_ = range; }
    bool InsertMode() const { return insert_mode_; }
    void set_insert_mode(bool insert) { insert_mode_ = insert; }
    // Esc was pressed since the control was entered.
    bool Aborted() const { return aborted_; }
    // Right-click shows the window system's own edit menu.
    bool DefaultPopup() const { return default_popup_; }
    void SetDefaultPopup(bool value) { default_popup_ = value; }
    TColor color(int index) const { return colors_.value[index]; }
    void set_color(int index, TColor value);
    bool get_show_button() const;
    void set_show_button(bool show);

    void select_next();
    void draw_border(HDC dc, RECT& rect);
    void SetEditRect();
    void Update() override;
    // Focuses through the parent form, only when the control can take it.
    void SetFocus() override;

protected:
    virtual void check_char_range(wchar_t& key);
    virtual void save_contents() {}
    virtual void return_contents() {}

    void WndProc(TMessage& message) override;
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

    // Whether a refused exit brings the contents of entry back.
    virtual bool restore_on_refused_exit() const { return false; }
    bool save_on_enter() const { return save_on_enter_; }

private:
    bool own_border() const { return !Ctl3D() && BorderStyle() == bsSingle; }
    void erase_background(TMessage& message);

    std::wstring overwrite_;
    QD_edit_button* button_ = nullptr;
    std::wstring char_range_;
    bool insert_mode_ = true;
    bool save_on_enter_ = true;
    bool aborted_ = false;
    bool default_popup_ = false;
    QD_edit_colors colors_;
};

class QD_line_edit : public QD_standard_edit {
public:
    explicit QD_line_edit(TComponent* owner) : QD_standard_edit(owner) {}
    const std::wstring& get_old_text() const { return old_text_; }

protected:
    void save_contents() override { old_text_ = Text(); }
    void return_contents() override { SetText(old_text_); }
    void DoExit() override;

private:
    std::wstring old_text_;
};
