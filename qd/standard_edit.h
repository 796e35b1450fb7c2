// The library's single-line edits. QD_standard_edit adds to the platform
// edit the colours that follow the focus, an own one-pixel border, a filter
// of accepted characters, the application-wide overwrite mode, Enter to the
// next control, Esc back to the contents of entry, an exit the owner may
// refuse and an optional button opened with F4. QD_line_edit, the variant
// placed on forms, remembers the text of entry and reports on exit whether
// it changed.
#pragma once

#include "platform/vcl/stdctrls.h"
#include "qd/library_edit.h"

#include <string>

class QD_standard_edit : public QD_library_edit<TCustomEdit> {
public:
    explicit QD_standard_edit(TComponent* owner) : QD_library_edit<TCustomEdit>(owner) {}

    const std::wstring& CharRange() const { return char_range_; }
    void SetCharRange(const std::wstring& range) { char_range_ = range; }

    void select_next() { qd_select_next(this); }
    void SetEditRect() override;
    void Update() override { update_colors(ParentColor()); }
    // Focuses through the parent form, only when the control can take it.
    void SetFocus() override;

protected:
    virtual void check_char_range(wchar_t& key);

    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void erase_background(TMessage& message) override;

    // Whether a refused exit brings the contents of entry back.
    virtual bool restore_on_refused_exit() const { return false; }
    bool save_on_enter() const { return save_on_enter_; }

private:
    std::wstring char_range_;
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
