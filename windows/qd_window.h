// Plugin windows with the plugin's design and localiser applied: the window
// (a panel or page) and the dialog, which also keeps its placement by form
// name in the settings.
#pragma once

#include "windows/dialog.h"

namespace vcl_qd {

class Window : public vcl::Window {
public:
    explicit Window(cpp::PluginBase* plugin);

    // Applies the design once the whole window is built.
    void AfterConstruction() override;
    // The global design object's Apply, when it exists.
    void ApplyDesign() override;
    void ApplyGuiColor(bool touchMode) override;
    // The localiser's texts first, then the base's.
    void LocalizeControl(TControl* control) override;
    void LocalizeComponent(TComponent* component) override;
};

class Dialog : public vcl::Dialog {
public:
    Dialog(cpp::PluginBase* plugin, TWinControl* parent);
    // Saves the placement first.
    ~Dialog() override;

    // Restores the placement, then applies the design.
    void AfterConstruction() override;
    void ApplyDesign() override;
    void ApplyGuiColor(bool touchMode) override;
    void LocalizeControl(TControl* control) override;
    void LocalizeComponent(TComponent* component) override;

    // The stored placement under the form's name, when there is one.
    virtual void RestorePlacement();
    // Stores the form's placement under its name.
    virtual void SavePlacement();
};

} // namespace vcl_qd
