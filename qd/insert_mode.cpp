/*
 * Carries the Insert key to the application's message hook and hands a given mode down a tree of
 * controls, storing the mode in neither function.
 */
#include "qd/insert_mode.h"

#include "platform/vcl/forms.h"
#include "qd/size_form.h"

bool qd_insert_key_hook(bool insert_mode, WORD& key, TShiftState shift)
{
    if (key != VK_INSERT || shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return false;
    if (!Application->OnMessage)
        return false;
    MSG message;
    message.message = QD_MSG_TOGGLE_INSERT_MODE;
    message.lParam = insert_mode ? 0 : 1;
    bool handled = false;
    Application->OnMessage(message, handled);
    if (!handled)
        return false;
    // Each refusal above leaves the key unchanged for the caller's further handling.
    key = 0;
    return true;
}

void qd_set_insert_mode_all(TWinControl* control, bool insert_mode)
{
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* child = control->Controls(i);
        // Two separate tests, since one child can be both.
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            qd_set_insert_mode_all(windowed, insert_mode);
        if (auto* edit = dynamic_cast<QD_insert_mode_control*>(child))
            edit->set_insert_mode(insert_mode);
    }
}
