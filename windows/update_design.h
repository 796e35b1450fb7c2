// The plugin's design: turns the host's colour theme and interface colours
// into ribbon skins, control colours and the faces of the library's buttons.
#pragma once

#include "platform/dx/ribbon_skin.h"
#include "platform/vcl/graphics.h"

#include <cstdint>
#include <memory>
#include <string>

class TCanvas;
class TControl;
class TWinControl;
class QD_custom_button;
class QD_Panel;
class QD_splitter;
class QD_standard_grid;

namespace vcl_qd {

class UpdateDesign {
public:
    // Keeps the plugin id, installs the button painters with this object as
    // their data and picks the ribbon skin.
    explicit UpdateDesign(std::int32_t plugin);
    ~UpdateDesign();
    UpdateDesign(const UpdateDesign&) = delete;
    UpdateDesign& operator=(const UpdateDesign&) = delete;

    // Renews the ribbon skin for the host's current theme.
    void Update();
    // Applies the design to a control and everything inside it.
    void Apply(TControl* control);

    // A new ribbon skin of the class that the theme takes.
    static std::unique_ptr<TdxCustomRibbonSkin> CreateRibbonSkin(std::uint8_t theme);
    // The skin names of the theme: the look and feel's and the bar manager's.
    static const std::wstring& LookAndFeelSkinName(std::uint8_t theme);
    static const std::wstring& BarManagerSkinName(std::uint8_t theme);

    // The grid's colour set and three of its text elements take host
    // colours; then the grid redraws its frame.
    void ApplyGrid(QD_standard_grid* grid);
    // The panel's colour by its Tag (-1: the parent's) and its two bevel
    // colours from the host's colours, for the host's current theme; then
    // it repaints. Dialogs call it to give a panel its normal colours back.
    void ApplyPanel(QD_Panel* panel);

    // The painters of the library's buttons, with a design object as their
    // data; a design object that no longer exists paints nothing.
    static void DrawButtonNormal(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas);
    static void DrawButtonHover(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas);
    static void DrawButtonDown(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas);
    static void DrawDropDownArrow(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas);

    // The current ribbon skin, with which the buttons are painted.
    TdxCustomRibbonSkin* Skin() const { return skin.get(); }
    std::int32_t PluginId() const { return pluginId; }

private:
    void ApplyChildren(TWinControl* container);
    void ApplyPanel(QD_Panel* panel, std::uint8_t theme);
    void ApplySplitter(QD_splitter* splitter, std::uint8_t theme);
    // The drop-down split of a button with a menu: main and arrow parts,
    // by the skin's large (vertical) or small (horizontal) drop-button parts.
    void DrawDropButtonParts(QD_custom_button* button, HDC dc, const TRect& r, int mainState, int arrowState);
    TColor HostColor(int index) const;

    std::int32_t pluginId;
    std::unique_ptr<TdxCustomRibbonSkin> skin;
};

} // namespace vcl_qd
