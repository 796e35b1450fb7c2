// The control library's modal message box: captions of the caller's choice,
// extra buttons, cancel/default/shield prefixes, an optional check box whose
// state goes back to the caller, a layout that wraps long lines within fixed
// bounds, and an accessible object that reads the message.
#pragma once

#include "qd/accessible.h"
#include "qd/size_form.h"

#include <memory>
#include <string>
#include <vector>

class QD_Panel;
class TButton;
class TCheckBox;
class TImage;
class TLabel;
class Tdlg_message;

// What assistive technology asks of the message box: the dialog itself is a
// window named by its whole message; its buttons are the window's own.
class MessageBoxAccessible final : public QD::Accessible {
public:
    explicit MessageBoxAccessible(Tdlg_message* form);
    // The form goes: every further question is answered as disconnected.
    void disconnect() { form_ = nullptr; }

    // A new object on the same form (the events are raised again).
    Accessible* make_clone() override;
    int child_count() override { return 0; }
    // The whole message for any id: the dialog's own name is its text.
    BSTR child_name(int id) override;
    int child_role(int id) override;
    unsigned child_state(int id) override;
    int selected_child() override { return 0; }
    bool connected() const override { return form_ != nullptr; }
    Tdlg_message* form() const { return form_; }

private:
    Tdlg_message* form_;
};

class Tdlg_message : public TSizeForm {
public:
    Tdlg_message();
    ~Tdlg_message() override;

    // The parts of the form.
    QD_Panel* pnl_btns;
    TCheckBox* checkbox;
    QD_Panel* pnl_line;
    QD_Panel* pnl_main;
    QD_Panel* pnl_icon;
    TImage* image;
    QD_Panel* pnl_message;
    QD_Panel* pnl_space;

    int result = 0;
    std::vector<TButton*> buttons;
    TButton* cancel_button = nullptr;
    TButton* default_button = nullptr;
    TButton* last_standard_button = nullptr;
    std::vector<TLabel*> text_lines;
    int buttons_width = 0;
    int final_width = 0;
    std::wstring message_text;

    // Made on the first request for the client object, kept until the form goes.
    MessageBoxAccessible* accessible() const { return accessible_; }

    void WndProc(TMessage& message) override;
    // Selection, then focus, on the client object.
    void raise_focus_events();

private:
    friend int show_message_dialog(const std::wstring&, const std::wstring&, unsigned, const wchar_t*,
                                   const wchar_t*, bool*, const wchar_t*);
    void make_buttons(unsigned flags, const wchar_t* extra, const wchar_t* captions);
    void make_text(const std::wstring& message);
    void FormShow(TObject* sender);
    void FormActivate(TObject* sender);
    void button_click(TObject* sender);
    // Reference-counted: a client may hold it longer than the form lives.
    MessageBoxAccessible* accessible_ = nullptr;
};

// Shows the box modally and returns the chosen button's result: OK and Yes
// 6, No 7, Cancel 7 with OK and 2 with Yes/No, extra buttons -1, -2 ...
// extra and captions are "|"-separated lists; check, when given, shows the
// check box in that state and receives its final state.
int show_message_dialog(const std::wstring& message, const std::wstring& caption, unsigned flags,
                        const wchar_t* extra = nullptr, const wchar_t* captions = nullptr, bool* check = nullptr,
                        const wchar_t* check_text = nullptr);
