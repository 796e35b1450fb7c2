// The library's multi-line edit: the behaviour of the line edits (focus
// colours, own border, shared overwrite mode, Esc back to the contents of
// entry, an exit the owner may refuse, the F4 button) on a memo, with the
// choice whether Enter breaks the line or moves on, whether Up and Down
// leave the control, and a mode that turns line breaks into blanks.
#pragma once

#include "platform/vcl/stdctrls.h"
#include "qd/edit_behaviour.h"
#include "qd/edit_button.h"
#include "qd/standard_edit.h"

#include <string>

class QD_multi_edit : public TCustomMemo {
public:
    explicit QD_multi_edit(TComponent* owner);
    ~QD_multi_edit() override;

    QD_exit_event OnExit;

    // The text, on one line when FlushReturns is set.
    std::wstring GetText() const override;
    void SetText(const std::wstring& text) override;
    std::wstring getText() const { return GetText(); }
    void setText(const std::wstring& text) { SetText(text); }
    // Line breaks become one blank each; trailing white space goes.
    static void flush_return(std::wstring& text);

    QD_edit_button* Button() const { return button_; }
    bool get_show_button() const;
    void set_show_button(bool show);
    bool ArrowGoToNextCtrl() const { return arrow_go_to_next_; }
    void SetArrowGoToNextCtrl(bool value) { arrow_go_to_next_ = value; }
    bool FlushReturns() const { return flush_returns_; }
    void set_flush_ret(bool value);
    bool InsertMode() const { return insert_mode_; }
    void set_insert_mode(bool insert) { insert_mode_ = insert; }
    bool Aborted() const { return aborted_; }
    bool DefaultPopup() const { return default_popup_; }
    void SetDefaultPopup(bool value) { default_popup_ = value; }
    TColor color(int index) const { return colors_.value[index]; }
    void set_color(int index, TColor value);

    virtual void select_next();
    void draw_border(HDC dc, RECT& rect);
    void SetEditRect();
    void Update() override;

protected:
    virtual void save_contents() { saved_text_ = getText(); }
    virtual void return_contents() { setText(saved_text_); }

    void WndProc(TMessage& message) override;
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

private:
    bool own_border() const { return !Ctl3D() && BorderStyle() == bsSingle; }
    void erase_background(TMessage& message);

    bool entered_ = false;
    std::wstring saved_text_;
    std::wstring overwrite_;
    bool default_popup_ = false;
    QD_edit_button* button_ = nullptr;
    bool arrow_go_to_next_ = false;
    QD_edit_colors colors_;
    bool flush_returns_ = false;
    bool insert_mode_ = true;
    bool save_on_enter_ = true;
    bool aborted_ = false;
};
