/*
 * Colours forms with the host's colours and puts skins that suit the host's theme on their
 * controls. Apply colours one control and hands a container to ApplyChildren, which walks the tree
 * recursively and returns to Apply for nested plugin windows. The theme number is read from the
 * host during each walk, while the ribbon skin held by the object changes only in Update.
 */
#include "plugin/update_design.h"

#include "platform/dx/bars.h"
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "plugin/host_api.h"
#include "plugin/qd_window.h"

#include <typeinfo>

namespace vcl_qd {

namespace {

// Unlike dynamic_cast this rejects descendants, so a class derived from a skinned control falls
// through to the later branches. The object must not be null.
template <class T>
T* exactly(TObject* object)
{
    return typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

void apply_look_and_feel(TcxLookAndFeel* lookAndFeel, std::uint8_t theme)
{
    // Native style has to be off, or the Windows theme would be drawn instead of the skin.
    lookAndFeel->SetNativeStyle(false);
    lookAndFeel->SetSkinName(UpdateDesign::LookAndFeelSkinName(theme));
}

} // namespace

UpdateDesign::UpdateDesign(std::int32_t plugin) : pluginId(plugin)
{
    Update();
}

UpdateDesign::~UpdateDesign()
{
    if (skin)
        skin->RemoveReference();
}

std::unique_ptr<TdxCustomRibbonSkin> UpdateDesign::CreateRibbonSkin(std::uint8_t theme)
{
    // Numbers other than 1 and 2 get the white skin. The two name functions below switch on the
    // same numbers, so a new theme needs a case in all three.
    switch (theme) {
    case 1: return std::make_unique<TdxBlueRibbonSkin>();
    case 2: return std::make_unique<TdxBlackRibbon2010Skin>();
    default: return std::make_unique<TdxWhiteRibbon2013Skin>();
    }
}

const std::wstring& UpdateDesign::LookAndFeelSkinName(std::uint8_t theme)
{
    switch (theme) {
    case 1: return dx_skin::Office2007Blue;
    case 2: return dx_skin::Office2013DarkGray;
    default: return dx_skin::Office2013White;
    }
}

const std::wstring& UpdateDesign::BarManagerSkinName(std::uint8_t theme)
{
    switch (theme) {
    case 1: return dx_skin::Office2007Blue;
    case 2: return dx_skin::Office2010Black;
    default: return dx_skin::Office2013LightGray;
    }
}

void UpdateDesign::Update()
{
    if (skin)
        skin->RemoveReference();
    std::unique_ptr<TdxCustomRibbonSkin> renewed = CreateRibbonSkin(get_gui_theme(pluginId));
    skin = std::move(renewed);  // the old skin, if any, goes here
    skin->AddReference();
}

TColor UpdateDesign::HostColor(int index) const
{
    return static_cast<TColor>(get_gui_color(pluginId, index));
}

void UpdateDesign::Apply(TControl* control)
{
    if (!control)
        return;
    NativeInt tag = control->Tag();
    // A tag of 1 to 3 is the host colour index and any other tag means 0: tag 2 takes colour 2,
    // tag 7 takes colour 0.
    control->SetColor(HostColor(tag >= 1 && tag <= 3 ? static_cast<int>(tag) : 0));
    if (auto* container = dynamic_cast<TWinControl*>(control))
        ApplyChildren(container);
}

void UpdateDesign::ApplyChildren(TWinControl* container)
{
    std::uint8_t theme = get_gui_theme(pluginId);
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* child = container->Controls(i);
        if (auto* pages = exactly<TcxPageControl>(child)) {
            apply_look_and_feel(pages->LookAndFeel(), theme);
            for (int page = 0; page < pages->ControlCount(); ++page)
                if (auto* sheet = dynamic_cast<TWinControl*>(pages->Controls(page)))
                    ApplyChildren(sheet);
        } else if (auto* tabs = exactly<TcxTabControl>(child)) {
            apply_look_and_feel(tabs->LookAndFeel(), theme);
            ApplyChildren(tabs);
        } else if (auto* ribbon = exactly<TdxRibbon>(child)) {
            ribbon->SetColorScheme(CreateRibbonSkin(theme));
        } else if (auto* window = dynamic_cast<vcl_qd::Window*>(child)) {
            // This test must come before the general TWinControl one, which would skin the
            // window's children but leave its own colour alone.
            Apply(window);
        } else if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            ApplyChildren(windowed);
        }
    }
    // Bar managers are not visual controls, so they are found among the owned components.
    for (int i = 0; i < container->ComponentCount(); ++i)
        if (auto* bars = exactly<TdxBarManager>(container->Components(i)))
            bars->LookAndFeel()->SetSkinName(BarManagerSkinName(theme));
}

} // namespace vcl_qd
