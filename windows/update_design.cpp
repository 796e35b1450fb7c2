/*
 * Recolours control trees and paints library buttons from the host's theme and numbered colours.
 * Apply colours one control, then ApplyChildren walks its descendants and picks a treatment by
 * class; panels and nested plugin windows lead back into the same walk. Button painting runs apart
 * from this, through callbacks that the constructor installs and that use the stored skin. The
 * walk asks the host for the theme each time, but the stored skin changes only in Update, so a
 * theme change needs both Update and Apply.
 */
#include "windows/update_design.h"

#include "platform/dx/bars.h"
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "base/host_api.h"
#include "windows/qd_window.h"
#include "qd/custom_button.h"
#include "qd/grids/standard_grid.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "qd/splitter.h"

#include <set>
#include <typeinfo>

namespace vcl_qd {

namespace {

// Matches the class itself, not its descendants, which fall through to the caller's later tests.
// The object must not be null, as typeid on a dereferenced null pointer throws.
template <class T>
T* exactly(TObject* object)
{
    return typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

// The design objects that exist: the button painters stay installed after
// their design object is gone, and then paint nothing.
std::set<const UpdateDesign*>& live_designs()
{
    static std::set<const UpdateDesign*> designs;
    return designs;
}

bool alive(const UpdateDesign* design)
{
    return design && live_designs().count(design) != 0;
}

bool has_menu(const QD_custom_button* button)
{
    return button->PopupMenu() != nullptr;
}

void apply_look_and_feel(TcxLookAndFeel* lookAndFeel, std::uint8_t theme)
{
    lookAndFeel->SetNativeStyle(false);
    lookAndFeel->SetSkinName(UpdateDesign::LookAndFeelSkinName(theme));
}

} // namespace

UpdateDesign::UpdateDesign(std::int32_t plugin) : pluginId(plugin)
{
    // The painters are static members, so the newest design object takes over every button. They
    // capture a bare pointer, which is why this set records whether the object still exists.
    live_designs().insert(this);
    QD_custom_button::m_draw_normal = [this](QD_custom_button* b, TCanvas* c) { DrawButtonNormal(this, b, c); };
    QD_custom_button::m_draw_hover = [this](QD_custom_button* b, TCanvas* c) { DrawButtonHover(this, b, c); };
    QD_custom_button::m_draw_down = [this](QD_custom_button* b, TCanvas* c) { DrawButtonDown(this, b, c); };
    Update();
}

UpdateDesign::~UpdateDesign()
{
    live_designs().erase(this);
    // Gives back the reference that Update took on the current skin.
    if (skin)
        skin->RemoveReference();
}

std::unique_ptr<TdxCustomRibbonSkin> UpdateDesign::CreateRibbonSkin(std::uint8_t theme)
{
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
    // Tags 1 to 3 name the host colour directly, so tag 2 gives colour 2; a tag such as 7 falls
    // back to colour 0.
    control->SetColor(HostColor(tag >= 1 && tag <= 3 ? static_cast<int>(tag) : 0));
    if (auto* container = dynamic_cast<TWinControl*>(control))
        ApplyChildren(container);
}

// The order of the tests matters: the exact classes come before the general TWinControl cast,
// which would otherwise take the windowed ones among them and only walk their children. The button
// test is last and so serves only controls that fail that cast.
void UpdateDesign::ApplyChildren(TWinControl* container)
{
    std::uint8_t theme = get_gui_theme(pluginId);
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* child = container->Controls(i);
        if (auto* panel = exactly<QD_Panel>(child)) {
            ApplyPanel(panel, theme);
        } else if (auto* splitter = exactly<QD_splitter>(child)) {
            ApplySplitter(splitter, theme);
        } else if (auto* grid = exactly<QD_tree_grid>(child)) {
            ApplyGrid(grid);
        } else if (auto* pages = exactly<TcxPageControl>(child)) {
            apply_look_and_feel(pages->LookAndFeel(), theme);
            // The sheets themselves keep their colour; only what lies on them is styled.
            for (int page = 0; page < pages->ControlCount(); ++page)
                if (auto* sheet = dynamic_cast<TWinControl*>(pages->Controls(page)))
                    ApplyChildren(sheet);
        } else if (auto* tabs = exactly<TcxTabControl>(child)) {
            apply_look_and_feel(tabs->LookAndFeel(), theme);
            ApplyChildren(tabs);
        } else if (auto* ribbon = exactly<TdxRibbon>(child)) {
            // The ribbon receives a skin of its own, separate from the one the button painters
            // use.
            ribbon->SetColorScheme(CreateRibbonSkin(theme));
        } else if (auto* window = dynamic_cast<vcl_qd::Window*>(child)) {
            // Goes through Apply so that the nested window's own Tag sets its colour; a plain
            // container below is only walked.
            Apply(window);
        } else if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            ApplyChildren(windowed);
        } else if (auto* button = exactly<QD_custom_button>(child)) {
            button->SetDropDownWidth(15);
        }
    }
    // Bar managers are components without a place among the child controls, so they are looked up
    // by ownership, at each container visited.
    for (int i = 0; i < container->ComponentCount(); ++i)
        if (auto* bars = exactly<TdxBarManager>(container->Components(i)))
            bars->LookAndFeel()->SetSkinName(BarManagerSkinName(theme));
}

void UpdateDesign::ApplyPanel(QD_Panel* panel)
{
    if (!panel)
        return;
    ApplyPanel(panel, get_gui_theme(pluginId));
    panel->Invalidate();
}

void UpdateDesign::ApplyPanel(QD_Panel* panel, std::uint8_t theme)
{
    // The Tag decides the background: 1 to 3 pick that host colour, -1 follows the parent, -2
    // leaves the present colour alone and anything else takes colour 0.
    NativeInt tag = panel->Tag();
    if (tag >= 1 && tag <= 3)
        panel->SetColor(HostColor(static_cast<int>(tag)));
    else if (tag == -1)
        panel->SetParentColor(true);
    else if (tag != -2)
        panel->SetColor(HostColor(0));
    panel->set_colors(1, HostColor(theme == 0 ? 0 : 4));
    panel->set_colors(0, HostColor(5));
    ApplyChildren(panel);
}

void UpdateDesign::ApplySplitter(QD_splitter* splitter, std::uint8_t theme)
{
    splitter->SetBeveled(true);
    // A theme above 2 leaves the bevel type as it was.
    if (theme == 0)
        splitter->setBevelType(bvtDots);
    else if (theme == 1 || theme == 2)
        splitter->setBevelType(bvtStripes);
    splitter->SetColor(HostColor(1));
    splitter->setColorBorderHi(HostColor(0));
    splitter->setColorBorderLo(HostColor(5));
}

void UpdateDesign::ApplyGrid(QD_standard_grid* grid)
{
    // Pairs a grid colour index with the host colour that feeds it; a further grid colour needs
    // only another row.
    static constexpr struct {
        int gridColor;
        int hostColor;
    } colors[] = {
        {QD_BORDER_HI, 4},           {QD_BORDER_LO, 5},           {QD_HEADER_BORDER_HI, 8},
        {QD_HEADER_BORDER_LO, 9},    {QD_GRADIENT_HI, 11},        {QD_GRADIENT_LO, 12},
        {QD_SEL_GRADIENT_HI, 16},    {QD_SEL_GRADIENT_MID, 17},   {QD_SEL_GRADIENT_LO, 18},
        {QD_FOCUS_GRADIENT_HI, 13},  {QD_FOCUS_GRADIENT_MID, 14}, {QD_FOCUS_GRADIENT_LO, 15},
        {QD_LINE_COLOR, 7},          {QD_BACKGROUND, 6},
    };
    if (!grid)
        return;
    if (QD_Colors* set = grid->Colors())
        for (const auto& c : colors)
            set->set_color(c.gridColor, HostColor(c.hostColor));
    // Grids share one table unless given another, so this reaches them all.
    if (TEXT_ELEM* elements = grid->TextElemTable()) {
        // The table must hold at least ten elements, as index 9 is written. That background is
        // white in every theme, while the other two follow the host.
        elements[8].backColor = HostColor(1);
        elements[9].backColor = static_cast<TColor>(0xFFFFFF);
        elements[1].textColor = HostColor(10);
    }
    grid->UpdateFrame();
}

void UpdateDesign::DrawButtonNormal(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas)
{
    // The liveness test compares the pointer without dereferencing it, so it must precede any use
    // of the design.
    if (!alive(design) || !button || !canvas)
        return;
    HDC dc = canvas->Handle();
    TRect r = button->ClientRect();
    if (button->Separator()) {
        // Shortens the line by two pixels at both ends, along the direction in which it runs.
        if (button->Vertical()) {
            r.Top += 2;
            r.Bottom -= 2;
        } else {
            r.Left += 2;
            r.Right -= 2;
        }
        design->skin->DrawSeparator(dc, r, button->Vertical());
        return;
    }
    // A button that isn't down gets no face here, at most an arrow; a disabled one shows its down
    // face only with DownWhenDisabled.
    if (button->Down() && (button->Enabled() || button->DownWhenDisabled()))
        design->skin->DrawLargeButton(dc, r, 7);
    if (has_menu(button))
        DrawDropDownArrow(design, button, canvas);
}

// Splits the rectangle so that both parts share one edge. With a width of 15 and a horizontal
// button from 0 to 100, main ends at 86 and the arrow part covers 86 to 100.
void UpdateDesign::DrawDropButtonParts(QD_custom_button* button, HDC dc, const TRect& r, int mainState,
                                       int arrowState)
{
    TRect main = r, arrow = r;
    if (button->Vertical()) {
        main.Bottom -= button->DropDownWidth() - 1;
        arrow.Top = main.Bottom;
        skin->DrawLargeButtonDropButtonMainPart(dc, main, mainState);
        skin->DrawLargeButtonDropButtonArrowPart(dc, arrow, arrowState);
    } else {
        main.Right -= button->DropDownWidth() - 1;
        arrow.Left = main.Right;
        skin->DrawSmallButtonDropButtonMainPart(dc, main, mainState);
        skin->DrawSmallButtonDropButtonArrowPart(dc, arrow, arrowState);
    }
}

void UpdateDesign::DrawButtonHover(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas)
{
    if (!alive(design) || !button || !canvas)
        return;
    HDC dc = canvas->Handle();
    TRect r = button->ClientRect();
    const bool down = button->Down();
    const bool hot = button->dropDownHot;
    if (!has_menu(button) || button->WholeBtnDropDown()) {
        design->skin->DrawSmallButton(dc, r, down ? 6 : 2);
    } else {
        // A horizontal button gets a full face first and the two parts over it; a vertical one
        // gets the parts alone.
        if (!button->Vertical())
            design->skin->DrawSmallButton(dc, r, down ? 6 : 2);
        // The part under the pointer takes state 2 and the other 3, so the pair swaps with
        // dropDownHot. Down overrides this for the main part only.
        design->DrawDropButtonParts(button, dc, r, down ? 6 : hot ? 3 : 2, hot ? 2 : 3);
    }
    if (has_menu(button))
        DrawDropDownArrow(design, button, canvas);
}

void UpdateDesign::DrawButtonDown(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas)
{
    if (!alive(design) || !button || !canvas)
        return;
    HDC dc = canvas->Handle();
    TRect r = button->ClientRect();
    const bool hot = button->dropDownHot;
    if (!has_menu(button) || button->WholeBtnDropDown())
        design->skin->DrawSmallButton(dc, r, 4);
    else
        design->DrawDropButtonParts(button, dc, r, hot ? 3 : 4, hot ? 4 : 3);
    if (has_menu(button))
        DrawDropDownArrow(design, button, canvas);
}

void UpdateDesign::DrawDropDownArrow(UpdateDesign* design, QD_custom_button* button, TCanvas* canvas)
{
    if (!alive(design) || !button || !canvas)
        return;
    // Centres a 5 by 4 arrow in the drop-down strip. For a horizontal button of 100 by 22 with
    // width 15, left is (84 + 96) / 2 = 90 and top is 19 / 2 = 9, rounded down.
    TRect r = button->ClientRect();
    const int width = button->DropDownWidth();
    int left, top;
    if (button->Vertical()) {
        left = (r.Left + r.Right - 4) / 2;
        top = ((r.Bottom - width - 1) + r.Bottom - 3) / 2;
    } else {
        left = ((r.Right - width - 1) + r.Right - 4) / 2;
        top = (r.Top + r.Bottom - 3) / 2;
    }
    design->skin->DrawDropDownArrow(canvas->Handle(), TRect(left, top, left + 5, top + 4),
                                    button->dropDownHot ? 4 : 3);
}

} // namespace vcl_qd
