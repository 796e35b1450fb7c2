// A plugin window: knows the host main window, the plugin id and the plugin,
// takes the host's colour and translates its texts through the host's
// language texts.
#pragma once

#include "windows/frame.h"

#include <cstdint>
#include <string>

namespace cpp {
class PluginBase;
}

namespace vcl {

class Window : public Frame {
public:
    explicit Window(cpp::PluginBase* plugin);
    ~Window() override;

    // The host's colours changed: the form takes host colour 1.
    virtual void ApplyGuiColor(bool touchMode);
    // Translates every child control (depth first) and owned component, and
    // what those components own in turn (a menu's items); the window's own
    // caption stays.
    virtual void LocalizeAll();
    // Caption and hint of a control, each when not empty.
    virtual void LocalizeControl(TControl* control);
    // Caption and hint of a menu item or action of exactly those classes.
    virtual void LocalizeComponent(TComponent* component);

    // The text to show for a text of the window.
    std::wstring LocalizeText(const std::wstring& text) const;
    // Focuses the control when it and its parents up to the form are
    // visible and enabled; otherwise nothing.
    void FocusControl(TWinControl* control);

    HWND HostMainWindow() const { return mainWindow; }
    std::int32_t PluginId() const { return pluginId; }
    cpp::PluginBase* Plugin() const { return plugin; }

protected:
    HWND mainWindow = nullptr;
    std::int32_t pluginId = 0;
    cpp::PluginBase* plugin = nullptr;

private:
    void localize_children(TWinControl* container);
    void localize_owned(TComponent* owner);
};

} // namespace vcl
