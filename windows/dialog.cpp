/*
 * Attaches a dialog to its owner window and translates its caption before its contents.
 */
#include "windows/dialog.h"

namespace vcl {

Dialog::Dialog(cpp::PluginBase* plugin_, TWinControl* parent) : Window(plugin_)
{
    SetParentWindow(parent ? parent->Handle() : mainWindow);
}

Dialog::~Dialog() = default;

void Dialog::LocalizeAll()
{
    SetCaption(LocalizeText(Caption()));
    Window::LocalizeAll();
}

void Dialog::CreateParams(TCreateParams& params)
{
    Window::CreateParams(params);
    // Cleared after the base call, which would otherwise leave a child style.
    params.Style &= ~WS_CHILD;
}

} // namespace vcl
