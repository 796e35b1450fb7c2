/*
 * Gives dialogs a shared start-up and sizing behaviour. Construction copies the library-wide
 * design values, AfterConstruction settles the insert mode, and DoShow hands the copies to the
 * design callback. WndProc keeps sizing_active current and holds a dragged frame to the minimum
 * size.
 */
#include "qd/size_form.h"

#include "qd/insert_mode.h"

#include "platform/win/messages.h"
#include "platform/win/window.h"

bool sizing_active = false;
void* qd_design_values[4] = {};
QD_design_callback qd_design_callback = nullptr;

TSizeForm::TSizeForm() : TQDForm(nullptr) { init_design(); }

void TSizeForm::init_design()
{
    // These are copies, so a later change to qd_design_values reaches an existing form only
    // through another init_design.
    design_value1 = qd_design_values[0];
    design_value2 = qd_design_values[1];
    design_value3 = qd_design_values[2];
    design_value4 = qd_design_values[3];
}

void TSizeForm::apply_design() { apply_design_to(this); }

void TSizeForm::apply_design_to(TControl* control)
{
    if (qd_design_callback)
        qd_design_callback(control, true, design_value1, design_value2, design_value3, design_value4);
}

void TSizeForm::set_insert_mode(bool insert)
{
    insert_mode_ = insert;
    qd_set_insert_mode_all(this, insert);
}

void TSizeForm::AfterConstruction()
{
    // Ask the application's message hook for the mode; with none it stays insert.
    MSG query;
    query.hwnd = Application->Handle();
    query.message = QD_MSG_QUERY_INSERT_MODE;
    query.wParam = 0;
    // Preset to insert; a hook answers by writing lParam, where 0 selects overwrite. The handled
    // flag is not looked at.
    query.lParam = 1;
    if (Application->OnMessage) {
        bool handled = false;
        Application->OnMessage(query, handled);
    }
    set_insert_mode(query.lParam != 0);
    TQDForm::AfterConstruction();
}

void TSizeForm::CreateWnd() { TQDForm::CreateWnd(); }

void TSizeForm::DoShow()
{
    // Runs before the inherited DoShow, so the callback has restyled the form by the time that
    // code runs.
    apply_design();
    TQDForm::DoShow();
}

void TSizeForm::focus_control(TWinControl* control)
{
    if (!control)
        return;
    TCustomForm* form = GetParentForm(control, false);
    // The walk stops at the form without testing it, so the form's own visibility does not matter
    // here.
    for (TControl* c = control; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return;
    try {
        if (form)
            form->SetActiveControl(control);
    } catch (const EInvalidOperation&) {
    }
}

void TSizeForm::limit_sizing(TMessage& m)
{
    RECT* proposed = reinterpret_cast<RECT*>(m.LParam);
    if (!proposed)
        return;
    // The minimum is a client size but the proposed rectangle is a whole window, so the frame is
    // added first. FALSE means no menu bar is counted.
    RECT frame{0, 0, min_client_width, min_client_height};
    HWND window = Handle();
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const WPARAM edge = m.WParam;
    // Moves the edge being dragged and leaves the opposite one fixed. With a minimum width of 316
    // and the right edge at 800, dragging the left edge to 550 puts it back at 484.
    if (proposed->right - proposed->left < width) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            proposed->left = proposed->right - width;
        else
            proposed->right = proposed->left + width;
    }
    if (proposed->bottom - proposed->top < height) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            proposed->top = proposed->bottom - height;
        else
            proposed->bottom = proposed->top + height;
    }
}

void TSizeForm::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_ENTERSIZEMOVE: sizing_active = true; break;
    case WM_EXITSIZEMOVE: sizing_active = false; break;
    // Returning here skips the inherited handler and with it the background erase.
    case WM_ERASEBKGND: return;
    case WM_SIZING: limit_sizing(m); return;
    default: break;
    }
    TQDForm::WndProc(m);
}
