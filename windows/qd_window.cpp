/*
 * Gives windows and dialogs the same design and translation steps through the global design object
 * and localiser, skipping a step while its global is null. For texts the localiser goes first and
 * the base class then works on the result. Dialogs also look up their placement after construction
 * and store it again on destruction.
 */
#include "windows/qd_window.h"

#include "windows/localizer.h"
#include "windows/update_design.h"
#include "windows/window_layer.h"
#include "qd/form_placement.h"
#include "qd/code_page.h"
#include "qd/config_window.h"

namespace vcl_qd {

QD_windows_config* windowsConfig = nullptr;

namespace {

// The steps that the window and the dialog share.
void apply_design(TCustomForm* form)
{
    if (g_updateDesign)
        g_updateDesign->Apply(form);
}

void localize_control(TControl* control)
{
    if (g_localizer)
        g_localizer->LocalizeControl(control);
}

void localize_component(TComponent* component)
{
    if (g_localizer)
        g_localizer->LocalizeComponent(component);
}

std::string placement_id(const TComponent* form)
{
    // Saving and restoring share this key, so a renamed form no longer finds its stored placement.
    return wide_to_w1250(form->Name());
}

} // namespace

Window::Window(cpp::PluginBase* plugin_) : vcl::Window(plugin_) {}

void Window::AfterConstruction()
{
    vcl::Window::AfterConstruction();
    ApplyDesign();
}

void Window::ApplyDesign() { apply_design(this); }

void Window::ApplyGuiColor(bool) { ApplyDesign(); }

void Window::LocalizeControl(TControl* control)
{
    localize_control(control);
    vcl::Window::LocalizeControl(control);
}

void Window::LocalizeComponent(TComponent* component)
{
    localize_component(component);
    vcl::Window::LocalizeComponent(component);
}

Dialog::Dialog(cpp::PluginBase* plugin_, TWinControl* parent) : vcl::Dialog(plugin_, parent) {}

Dialog::~Dialog()
{
    // Runs while the form still has its name and bounds; a call from a destructor doesn't reach a
    // SavePlacement overridden further down.
    SavePlacement();
}

void Dialog::AfterConstruction()
{
    vcl::Dialog::AfterConstruction();
    RestorePlacement();
    ApplyDesign();
}

void Dialog::ApplyDesign() { apply_design(this); }

void Dialog::ApplyGuiColor(bool) { ApplyDesign(); }

void Dialog::LocalizeControl(TControl* control)
{
    localize_control(control);
    vcl::Dialog::LocalizeControl(control);
}

void Dialog::LocalizeComponent(TComponent* component)
{
    localize_component(component);
    vcl::Dialog::LocalizeComponent(component);
}

void Dialog::RestorePlacement()
{
    QD_window_config* item = find_window_config(windowsConfig, placement_id(this));
    if (!item)
        return;
    FormPlacement placement(this);
    item->apply_to_form(placement);
    // Keeps the bounds just applied; another position mode could let the VCL move the form when it
    // is shown.
    SetPosition(poDesigned);
}

void Dialog::SavePlacement()
{
    if (!windowsConfig)
        return;
    FormPlacement placement(this);
    store_window_config(windowsConfig, placement_id(this), placement, std::string());
}

} // namespace vcl_qd
