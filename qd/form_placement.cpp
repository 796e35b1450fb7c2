#include "qd/form_placement.h"

void FormPlacement::set_window_state(int state)
{
    form_->SetWindowState(state == QD_WS_MAXIMIZED   ? wsMaximized
                          : state == QD_WS_MINIMIZED ? wsMinimized
                                                     : wsNormal);
}

RECT FormPlacement::desktop_rect() const { return Screen->DesktopRect(); }

bool FormPlacement::get_window_placement(QD_form_placement& placement) const
{
    // The window keeps the rectangle it had before it was maximized; a form
    // without a window yet has only its bounds.
    if (form_->HandleAllocated()) {
        WINDOWPLACEMENT p;
        if (!GetWindowPlacement(form_->Handle(), &p))
            return false;
        placement.show_command = static_cast<int>(p.showCmd);
        placement.normal_position = p.rcNormalPosition;
        return true;
    }
    switch (form_->WindowState()) {
    case wsMaximized: placement.show_command = SW_SHOWMAXIMIZED; break;
    case wsMinimized: placement.show_command = SW_SHOWMINIMIZED; break;
    default: placement.show_command = SW_SHOWNORMAL; break;
    }
    placement.normal_position = form_->BoundsRect();
    return true;
}
