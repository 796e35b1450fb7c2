/*
 * Translates a window's texts in one recursive walk and handles its colour and focus. LocalizeAll
 * goes down the tree of parents, and after a container's children come the components it owns.
 * Each item passes through the virtual LocalizeControl or LocalizeComponent, where derived classes
 * can add their own step.
 */
#include "windows/window.h"

#include "platform/vcl/actions.h"
#include "platform/vcl/menus.h"
#include "base/host_api.h"
#include "windows/localize_text.h"
#include "base/plugin_base.h"

#include <typeinfo>

namespace vcl {

// The plugin must not be null: its main window and id are read here and kept as copies.
Window::Window(cpp::PluginBase* plugin_)
    : mainWindow(plugin_->MainWindow()), pluginId(plugin_->PluginId()), plugin(plugin_)
{
}

Window::~Window() = default;

std::wstring Window::LocalizeText(const std::wstring& text) const
{
    return LocalizeHostText(pluginId, text);
}

void Window::ApplyGuiColor(bool)
{
    SetColor(static_cast<TColor>(get_gui_color(pluginId, 1)));
}

void Window::LocalizeControl(TControl* control)
{
    if (!control)
        return;
    if (!control->Caption().empty())
        control->SetCaption(LocalizeText(control->Caption()));
    if (!control->Hint().empty())
        control->SetHint(LocalizeText(control->Hint()));
}

namespace {

template <class T>
void localize_caption_and_hint(const Window& window, T* item)
{
    if (!item->Caption().empty())
        item->SetCaption(window.LocalizeText(item->Caption()));
    if (!item->Hint().empty())
        item->SetHint(window.LocalizeText(item->Hint()));
}

} // namespace

void Window::LocalizeComponent(TComponent* component)
{
    if (!component)
        return;
    // Exact classes only: derived menu items and actions translate themselves.
    if (typeid(*component) == typeid(TMenuItem))
        localize_caption_and_hint(*this, static_cast<TMenuItem*>(component));
    else if (typeid(*component) == typeid(TAction))
        localize_caption_and_hint(*this, static_cast<TAction*>(component));
}

void Window::localize_children(TWinControl* container)
{
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* child = container->Controls(i);
        LocalizeControl(child);
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            localize_children(windowed);
    }
    // Runs for each windowed control too, so components owned by a nested frame are reached.
    localize_owned(container);
}

void Window::localize_owned(TComponent* owner)
{
    // Menus and action lists built in code own their items: the items are
    // translated with them. Controls are reached through their parents.
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        // Owned controls pass through here as well; the exact class tests ignore them, but an
        // override receives them.
        LocalizeComponent(component);
        if (!dynamic_cast<TControl*>(component))
            localize_owned(component);
    }
}

void Window::LocalizeAll()
{
    localize_children(this);
}

void Window::FocusControl(TWinControl* control)
{
    TCustomForm* form = GetParentForm(this);
    if (!control || !form)
        return;
    // One hidden or disabled parent is enough to give up. The form's own state isn't tested in
    // this loop.
    for (TControl* each = control; each && each != form; each = each->Parent())
        if (!each->Visible() || !each->Enabled())
            return;
    try {
        // The VCL raises EInvalidOperation when it refuses the focus; swallowing it turns the
        // request into a no-op for the caller.
        form->SetActiveControl(control);
    } catch (const EInvalidOperation&) {
    }
}

} // namespace vcl
