// The library's multi-line edit: the behaviour of the line edits (focus
// colours, own border, shared overwrite mode, Esc back to the contents of
// entry, an exit the owner may refuse, the F4 button) on a memo, with the
// choice whether Enter breaks the line or moves on, whether Up and Down
// leave the control, and a mode that turns line breaks into blanks.
#pragma once

#include "platform/vcl/stdctrls.h"
#include "qd/library_edit.h"

#include <string>

class QD_multi_edit : public QD_library_edit<TCustomMemo> {
public:
    explicit QD_multi_edit(TComponent* owner) : QD_library_edit<TCustomMemo>(owner) {}

    // The text, on one line when FlushReturns is set.
    std::wstring GetText() const override;
    void SetText(const std::wstring& text) override;
    std::wstring getText() const { return GetText(); }
    void setText(const std::wstring& text) { SetText(text); }
    // Line breaks become one blank each; trailing white space goes.
    static void flush_return(std::wstring& text);

    bool ArrowGoToNextCtrl() const { return arrow_go_to_next_; }
    void SetArrowGoToNextCtrl(bool value) { arrow_go_to_next_ = value; }
    bool FlushReturns() const { return flush_returns_; }
    void set_flush_ret(bool value);

    virtual void select_next() { qd_select_next(this); }
    void SetEditRect() override;
    void Update() override { update_colors(false); }

protected:
    void save_contents() override { saved_text_ = getText(); }
    void return_contents() override { setText(saved_text_); }

    void WndProc(TMessage& message) override;
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void erase_background(TMessage& message) override;

private:
    bool entered_ = false;
    std::wstring saved_text_;
    bool arrow_go_to_next_ = false;
    bool flush_returns_ = false;
};
