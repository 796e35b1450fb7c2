// The control library's form bases: TQDForm, a plain form, and TSizeForm, the
// base of the library's dialogs (minimum size while dragging the frame, the
// library-wide moving/sizing flag, no background erase, a design hook before
// showing, the edit controls' insert mode, focusing only what can take it).
#pragma once

#include "platform/vcl/forms.h"

#include <cstdint>

// True while any TSizeForm is inside a modal move or size loop.
extern bool sizing_active;

// The design hook: called with (control, true, value 1, value 2, value 3, value 4).
using QD_design_callback = void (*)(TControl* control, bool apply, void* value1, void* value2, void* value3,
                                    void* value4);
// Library-wide design values 1 to 4 and the callback; all unset at start.
extern void* qd_design_values[4];
extern QD_design_callback qd_design_callback;

// Application messages through which edits share the insert/overwrite mode.
constexpr UINT QD_MSG_QUERY_INSERT_MODE = 5028;
constexpr UINT QD_MSG_TOGGLE_INSERT_MODE = 5032;

class TQDForm : public TForm {
public:
    explicit TQDForm(TComponent* owner) : TForm(owner) {}
};

class TSizeForm : public TQDForm {
public:
    // A dialog without owner: its creator frees it.
    TSizeForm();

    // Applies the design to the form itself.
    virtual void apply_design();
    // Runs the design callback for a control with the form's design values.
    virtual void apply_design_to(TControl* control);
    // Pushes insert (true) or overwrite (false) mode to the form's edit controls.
    virtual void set_insert_mode(bool insert);
    // Copies the library-wide design values into the form.
    void init_design();
    // Focuses the control when it and every parent up to the form are
    // visible and enabled; otherwise leaves the focus alone.
    void focus_control(TWinControl* control);

    void AfterConstruction() override;
    void WndProc(TMessage& message) override;

    // The smallest client area that dragging the frame may give.
    int min_client_width = 0;
    int min_client_height = 0;
    // The mode the last set_insert_mode pushed.
    bool insert_mode() const { return insert_mode_; }

protected:
    void CreateWnd() override;
    void DoShow() override;

    // Copies of design values 3, 4, 1 and 2, in that order.
    void* design_value3 = nullptr;
    void* design_value4 = nullptr;
    void* design_value1 = nullptr;
    void* design_value2 = nullptr;

private:
    void limit_sizing(TMessage& message);
    bool insert_mode_ = true;
};
