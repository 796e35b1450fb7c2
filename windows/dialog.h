// A plugin window shown as a top-level window owned by the host's main
// window or by the window of a given control.
#pragma once

#include "windows/window.h"

namespace vcl {

class Dialog : public Window {
public:
    Dialog(cpp::PluginBase* plugin, TWinControl* parent);
    ~Dialog() override;

    // The window's own caption, then the texts of its controls and components.
    void LocalizeAll() override;

protected:
    // Owned, never a child inside the owner's window.
    void CreateParams(TCreateParams& params) override;
};

} // namespace vcl
