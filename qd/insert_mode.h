// The insert/overwrite mode that the library's edits share with the whole
// application: the application holds the mode, the Insert key asks its
// message hook for the other one, and forms push the mode to their edits.
#pragma once

#include "platform/vcl/controls.h"

// A library edit whose insert/overwrite mode follows the one the
// application holds.
class QD_insert_mode_control {
public:
    virtual ~QD_insert_mode_control() = default;
    virtual void set_insert_mode(bool insert) = 0;
};

// Offers Insert without Shift, Ctrl and Alt to the application's message
// hook (message 5032, lParam 1 when the current mode is overwrite). When the
// hook handles it the key is cleared and the answer is true.
bool qd_insert_key_hook(bool insert_mode, WORD& key, TShiftState shift);

// Sets the mode of every library edit (line, number, multi-line, combo
// and combo edit) inside the control, nested ones first.
void qd_set_insert_mode_all(TWinControl* control, bool insert_mode);
