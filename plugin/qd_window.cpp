/*
 * Gives the plugin's windows and dialogs the host's look, translated texts and, for dialogs, a
 * remembered placement. After the base class has finished construction, each form is coloured
 * through the shared g_updateDesign, and a GUI colour change repeats that step. Localization
 * passes through the shared g_localizer first and then the base class. A dialog also restores its
 * stored bounds before it is coloured and stores them again when it is destroyed, through
 * windowsConfig.
 */
#include "plugin/qd_window.h"

#include "plugin/localizer.h"
#include "plugin/update_design.h"
#include "plugin/window_layer.h"
#include "qd/code_page.h"
#include "qd/config_window.h"

namespace vcl_qd {

QD_windows_config* windowsConfig = nullptr;

namespace {

// The steps that the window and the dialog share.
void apply_design(TCustomForm* form)
{
    // Without a design object the form simply keeps the colours it has; the localizer is optional
    // in the same way.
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

// A form as the stored placements see it.
class FormPlacement : public QD_placement_target {
public:
    explicit FormPlacement(TCustomForm* form) : form_(form) {}
    int get_left() const override { return form_->Left(); }
    int get_top() const override { return form_->Top(); }
    int get_width() const override { return form_->Width(); }
    int get_height() const override { return form_->Height(); }
    void set_left(int value) override { form_->SetLeft(value); }
    void set_top(int value) override { form_->SetTop(value); }
    void set_width(int value) override { form_->SetWidth(value); }
    void set_height(int value) override { form_->SetHeight(value); }
    void set_window_state(int state) override
    {
        // A state that is neither maximized nor minimized becomes normal, so an unknown stored
        // value still shows the form.
        form_->SetWindowState(state == QD_WS_MAXIMIZED   ? wsMaximized
                              : state == QD_WS_MINIMIZED ? wsMinimized
                                                         : wsNormal);
    }
    RECT desktop_rect() const override { return Screen->DesktopRect(); }
    bool get_window_placement(QD_form_placement& placement) const override
    {
        // The placement is put together from the form's own properties, not asked of Windows, so
        // it always succeeds.
        switch (form_->WindowState()) {
        case wsMaximized: placement.show_command = SW_SHOWMAXIMIZED; break;
        case wsMinimized: placement.show_command = SW_SHOWMINIMIZED; break;
        default: placement.show_command = SW_SHOWNORMAL; break;
        }
        placement.normal_position = form_->BoundsRect();
        return true;
    }

private:
    TCustomForm* form_;
};

std::string placement_id(const TComponent* form)
{
    // The form's Name is the storage key: renaming a form detaches it from its stored placement,
    // and forms with equal names share one entry.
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
    // This runs before the base destructor, while the form's bounds can still be read.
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
    // poDesigned keeps the bounds just applied; a centring position would move the form when it is
    // shown. A form with no stored entry has returned above and keeps its own setting.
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
